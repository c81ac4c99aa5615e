/*
 * Turns tagged label text into styled runs in a single pass. Plain characters gather in a buffer,
 * and a stack holds the style in force: an opening tag pushes a changed copy of the top, and its
 * closing tag pops it. The buffer is flushed before the stack changes, so gathered text gets the
 * style it was written under.
 */
#include "app/RichText.h"

#include <charconv>

namespace quirandel::app {

namespace {

// Each entry is a complete style, not a change to one, so a pop alone restores the outer look.
struct Style {
    engine::Color color;
    float size;
    bool bold, italic;
    std::string tag;  // the tag that opened this style
};

bool ParseHexColor(std::string_view hex, engine::Color& out) {
    if (!hex.empty() && hex[0] == '#') hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        auto r = std::from_chars(hex.data() + i * 2, hex.data() + i * 2 + 2, v[i], 16);
        // The end check rejects pairs such as "1g", where from_chars succeeds after one digit.
        if (r.ec != std::errc{} || r.ptr != hex.data() + i * 2 + 2) return false;
    }
    out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
    return true;
}

engine::Color Named(std::string_view name, bool& ok) {
    ok = true;
    if (name == "red") return engine::Color::red();
    if (name == "green") return engine::Color::green();
    if (name == "blue") return engine::Color::blue();
    if (name == "yellow") return engine::Color::yellow();
    if (name == "white") return engine::Color::white();
    if (name == "black") return engine::Color::black();
    ok = false;
    return {};
}

}  // namespace

std::vector<TextRun> RichText::Parse(const std::string& text, engine::Color color, float size, bool bold,
                                     bool rich) {
    std::vector<TextRun> runs;
    // The base style is never popped, so stack.back() is valid throughout.
    std::vector<Style> stack{{color, size, bold, false, ""}};
    std::string current;
    auto flush = [&] {
        // Adjacent tags yield no empty runs, and an empty label yields no runs at all.
        if (current.empty()) return;
        const Style& s = stack.back();
        runs.push_back(TextRun{current, s.color, s.size, s.bold, s.italic});
        current.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (!rich || text[i] != '<') {
            current += text[i++];
            continue;
        }
        size_t close = text.find('>', i);
        if (close == std::string::npos) {
            current += text[i++];
            continue;
        }
        std::string_view tag(text.data() + i + 1, close - i - 1);
        bool closing = !tag.empty() && tag[0] == '/';
        std::string_view name = closing ? tag.substr(1) : tag;
        std::string_view value;
        if (auto eq = name.find('='); eq != std::string_view::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (name != "b" && name != "i" && name != "color" && name != "size") {
            // Only the '<' is consumed, so a real tag before the same '>' is still found: in "<
            // <b>x</b>" the first '<' stays as text and x is bold.
            current += text[i++];
            continue;
        }
        if (closing) {
            // Only the innermost tag can close. In "<b><i>x</b>y" the </b> matches no open top, so
            // it is dropped and y stays bold and italic.
            if (stack.size() > 1 && stack.back().tag == name) {
                flush();
                stack.pop_back();
            }
            i = close + 1;
            continue;
        }
        Style next = stack.back();
        next.tag = std::string(name);
        bool ok = true;
        if (name == "b") next.bold = true;
        else if (name == "i") next.italic = true;
        else if (name == "color") {
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            engine::Color c;
            if (ParseHexColor(value, c)) next.color = c;
            else next.color = Named(value, ok);
        } else {
            float n = 0;
            auto r = std::from_chars(value.data(), value.data() + value.size(), n);
            // from_chars also reads "inf" and "nan"; the range test turns both away.
            ok = r.ec == std::errc{} && n > 0 && n < 1000;
            if (ok) next.size = n;
        }
        if (!ok) {
            // A bad value leaves the stack untouched and shows the tag as typed.
            current += text[i++];
            continue;
        }
        flush();
        stack.push_back(next);
        i = close + 1;
    }
    flush();
    return runs;
}

}  // namespace quirandel::app
