#include "engine/ui/InputField.h"

namespace engine {

namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0 if the bytes there are not one.
size_t SequenceLength(const std::string& s, size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    }
    return len;
}

}  // namespace

std::string InputField::Sanitize(const std::string& text) const {
    std::string out;
    out.reserve(text.size());
    int chars = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t len = SequenceLength(text, i);
        if (len == 0) {
            ++i;  // a stray byte
            continue;
        }
        // A one-line field: line breaks and other control characters are not text.
        if (len == 1 && static_cast<unsigned char>(text[i]) < 0x20) {
            ++i;
            continue;
        }
        if (characterLimit > 0 && chars >= characterLimit) break;
        out.append(text, i, len);
        ++chars;
        i += len;
    }
    return out;
}

void InputField::SetText(const std::string& text) {
    std::string next = Sanitize(text);
    if (next == text_) return;
    text_ = std::move(next);
    onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(const std::string& text) { text_ = Sanitize(text); }

void InputField::EndEdit() {
    focused_ = false;
    onEndEdit.Invoke(text_);
}

}  // namespace engine
