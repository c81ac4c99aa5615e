/*
 * Both Format overloads break a number into decimal digits and a point position, choose a Layout
 * from the format text, and let Lay round, pad, group and sign the digits. Rounding works on the
 * decimal digits, not on the binary value, so a displayed 5 rounds up as a reader expects. Formats
 * that give no layout go to Shortest, which itself uses Lay unless the number needs an exponent.
 * Composite cuts a pattern into text and placeholders and calls Format for each one it can fill.
 */
#include "engine/text/NumberFormat.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace engine {

namespace {

// A finite number as decimal digits: |value| = 0.d1d2d3... x 10^point, digits without leading or
// trailing zeros ("" for zero).
struct Decimal {
    bool negative = false;
    std::string digits;
    int point = 0;
};

template <class T>
Decimal ToDecimal(T value) {
    Decimal d;
    d.negative = std::signbit(value);
    if (value == 0) return d;
    char buf[64];
    // Without a precision, to_chars gives the fewest digits that read back to the same T, so 0.1f
    // yields "1e-01" and not the longer digits of its double value.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::abs(value), std::chars_format::scientific);
    const std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
    const size_t e = text.find('e');
    for (char ch : text.substr(0, e)) {
        if (ch != '.') d.digits += ch;
    }
    // Scientific text has one digit before its point and Decimal has none, hence the 1: 1.2345e+03
    // gives "12345" with point 4.
    d.point = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// Keeps `decimals` digits after the point, rounding half away from zero.
Decimal Round(Decimal d, int decimals) {
    // How many leading digits survive: 2.675 to 2 decimals has point 1, so 3 of its 4 digits stay
    // and the dropped 5 rounds them up to 2.68.
    const int keep = d.point + decimals;
    if (keep >= static_cast<int>(d.digits.size())) return d;
    // The value is below a tenth of the last kept place, so it cannot round up: 0.04 to 0 decimals
    // is zero.
    if (keep < 0) {
        d.digits.clear();
        return d;
    }
    const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') d.digits[static_cast<size_t>(i--)] = '0';
        if (i >= 0) {
            ++d.digits[static_cast<size_t>(i)];
        } else {
            // The kept digits were all nines, or none were kept: 9.99 to 1 decimal becomes "1"
            // with point 2, that is 10, and 0.5 to 0 decimals becomes 1.
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// Positions outside the stored digits read as '0', which restores trimmed zeros and the one after
// the point in 0.05; negative positions are integer digits.
char DigitAt(const Decimal& d, int position) {  // position 0 is the first digit after the point
    const int i = d.point + position;
    return i >= 0 && i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(i)] : '0';
}

std::string IntegerDigits(const Decimal& d, int minDigits) {
    std::string out;
    for (int i = 0; i < d.point; ++i) out += DigitAt(d, i - d.point);
    while (static_cast<int>(out.size()) < minDigits) out.insert(out.begin(), '0');
    return out;
}

std::string Group(const std::string& integer, const Culture& c) {
    if (c.groupSize <= 0) return integer;
    std::string out;
    const int n = static_cast<int>(integer.size());
    for (int i = 0; i < n; ++i) {
        // Counted from the right: with groups of 3, "1234567" gets separators before i = 1 and i =
        // 4.
        if (i > 0 && (n - i) % c.groupSize == 0) out += c.groupSeparator;
        out += integer[static_cast<size_t>(i)];
    }
    return out;
}

struct Layout {
    int minInteger = 1;
    bool grouped = false;
    int minDecimals = 0;
    int maxDecimals = 0;
    std::string prefix, suffix;
};

std::string Lay(const Decimal& value, const Layout& l, const Culture& c) {
    // Rounding comes first, since a carry can add an integer digit and the sign test must know
    // whether any digit is left.
    const Decimal d = Round(value, l.maxDecimals);
    std::string integer = IntegerDigits(d, l.minInteger);
    if (l.grouped) integer = Group(integer, c);
    std::string fraction;
    for (int i = 0; i < l.maxDecimals; ++i) fraction += DigitAt(d, i);
    while (static_cast<int>(fraction.size()) > l.minDecimals && fraction.back() == '0') fraction.pop_back();
    // A value that rounds to zero is shown without its sign.
    std::string out = d.negative && !d.digits.empty() ? "-" : "";
    out += l.prefix + integer;
    if (!fraction.empty()) out += c.decimalSeparator + fraction;
    return out + l.suffix;
}

std::string Shortest(const Decimal& d, const Culture& c) {
    if (d.digits.empty()) return d.negative ? "-0" : "0";
    std::string out = d.negative ? "-" : "";
    const int exponent = d.point - 1;
    // 0.0001 (exponent -4) is still written plainly, while 0.00001 becomes "1E-05"; upward, 1E+15
    // is the first power of ten with an exponent.
    if (exponent > -5 && exponent < 15) {
        Layout l;
        l.maxDecimals = std::max(0, static_cast<int>(d.digits.size()) - d.point);
        return Lay(d, l, c);
    }
    out += d.digits.substr(0, 1);
    if (d.digits.size() > 1) out += c.decimalSeparator + d.digits.substr(1);
    const int a = std::abs(exponent);
    out += exponent < 0 ? "E-" : "E+";
    if (a < 10) out += '0';
    return out + std::to_string(a);
}

// A standard format is one letter and an optional count: "N2", "f2", "F0", "D3".
bool IsStandardFormat(std::string_view f) {
    if (f.empty() || !std::isalpha(static_cast<unsigned char>(f[0]))) return false;
    for (char ch : f.substr(1)) {
        if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
    }
    return true;
}

// The letter and the count of a standard format we write; false for letters we do not know and
// counts beyond 99.
bool StandardFormat(std::string_view f, char& kind, int& count) {
    kind = static_cast<char>(std::toupper(static_cast<unsigned char>(f[0])));
    if (kind != 'N' && kind != 'F' && kind != 'D' && kind != 'G' && kind != 'R') return false;
    count = -1;
    if (f.size() > 1) {
        if (f.size() > 3) return false;
        std::from_chars(f.data() + 1, f.data() + f.size(), count);
    }
    return true;
}

bool CustomLayout(std::string_view f, Layout& l) {
    // The number's part runs from the first '0', '#' or '.' to the last of them (or ',').
    const size_t first = f.find_first_of("0#.");
    if (first == std::string_view::npos) return false;
    const size_t last = f.find_last_of("0#.,");
    l.prefix = std::string(f.substr(0, first));
    l.suffix = std::string(f.substr(last + 1));
    const std::string_view body = f.substr(first, last - first + 1);
    const size_t dot = body.find('.');
    const std::string_view integer = body.substr(0, dot);
    // Layout starts at one integer digit, but a custom format counts its own zeros, so "#.#"
    // writes 0.5 as ".5".
    l.minInteger = 0;
    for (char ch : integer) {
        if (ch == '0') ++l.minInteger;
        else if (ch == ',') l.grouped = true;
        else if (ch != '#') return false;
    }
    if (dot != std::string_view::npos) {
        for (char ch : body.substr(dot + 1)) {
            // A '0' also makes the '#' places before it mandatory: "0.#0" sets both counts to 2.
            if (ch == '0') l.minDecimals = ++l.maxDecimals;
            else if (ch == '#') ++l.maxDecimals;
            else return false;
        }
    }
    // "#" alone still shows a zero rather than nothing.
    if (l.minInteger == 0 && l.maxDecimals == 0) l.minInteger = 1;
    return true;
}

std::string NonFinite(double v) {
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-Infinity" : "Infinity";
}

std::string FormatDecimal(const Decimal& d, std::string_view format, const Culture& c) {
    char kind = 0;
    int count = -1;
    if (format.empty()) return Shortest(d, c);
    // Judged by shape alone, ahead of custom formats: "x0" counts as standard with an unknown
    // letter and gives the shortest text, while "fps 0" is custom.
    if (IsStandardFormat(format)) {
        if (!StandardFormat(format, kind, count)) return Shortest(d, c);
        Layout l;
        switch (kind) {
            case 'N': l.grouped = true; [[fallthrough]];
            case 'F': l.minDecimals = l.maxDecimals = count < 0 ? 2 : count; return Lay(d, l, c);
            // maxDecimals stays 0, so fractions are rounded: 2.5 under "D2" gives "03".
            case 'D': l.minInteger = count < 0 ? 1 : count; return Lay(d, l, c);
            default: return Shortest(d, c);
        }
    }
    Layout l;
    if (CustomLayout(format, l)) return Lay(d, l, c);
    return Shortest(d, c);
}

}  // namespace

std::string NumberFormat::Format(double value, std::string_view format, const Culture& culture) {
    // Infinities and NaN have no decimal digits, so they bypass both format and culture.
    if (!std::isfinite(value)) return NonFinite(value);
    return FormatDecimal(ToDecimal(value), format, culture);
}

// Needs its own path: widened to double first, 0.1f would show as 0.10000000149011612.
std::string NumberFormat::Format(float value, std::string_view format, const Culture& culture) {
    if (!std::isfinite(value)) return NonFinite(value);
    return FormatDecimal(ToDecimal(value), format, culture);
}

std::string NumberFormat::ToString(float value, const Culture& culture) { return Format(value, "", culture); }

std::string NumberFormat::ToString(double value, const Culture& culture) {
    return Format(value, "", culture);
}

std::string NumberFormat::Composite(std::string_view pattern, std::initializer_list<Arg> args,
                                    const Culture& culture) {
    std::string out;
    const Arg* argv = args.begin();
    const size_t argc = args.size();
    size_t i = 0;
    while (i < pattern.size()) {
        const char ch = pattern[i];
        if ((ch == '{' || ch == '}') && i + 1 < pattern.size() && pattern[i + 1] == ch) {
            out += ch;
            i += 2;
            continue;
        }
        if (ch != '{') {
            out += ch;
            ++i;
            continue;
        }
        const size_t close = pattern.find('}', i);
        if (close == std::string_view::npos) {
            out += pattern.substr(i);
            break;
        }
        const std::string_view inside = pattern.substr(i + 1, close - i - 1);
        const size_t colon = inside.find(':');
        // An absent mark gives npos, the largest size_t, so min picks the one that exists; in
        // "{0:#,##0}" the colon comes first and the comma stays in the format.
        const std::string_view indexText = inside.substr(0, std::min(colon, inside.find(',')));
        size_t index = 0;
        const auto res = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
        // The whole text must be a number: "{1x}" stops short of the end and "{}" gives an error,
        // so both are copied.
        if (res.ec != std::errc{} || res.ptr != indexText.data() + indexText.size() || index >= argc) {
            out += pattern.substr(i, close - i + 1);  // not a placeholder we can fill
        } else {
            const std::string_view format =
                colon == std::string_view::npos ? std::string_view{} : inside.substr(colon + 1);
            const Arg& a = argv[index];
            // The cast back is exact, as value was widened from a float.
            out += a.isFloat ? Format(static_cast<float>(a.value), format, culture)
                             : Format(a.value, format, culture);
        }
        i = close + 1;
    }
    return out;
}

}  // namespace engine
