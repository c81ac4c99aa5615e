#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/text/Culture.h"

namespace engine {

// Number to text as the player sees it. Formats:
//   ""          shortest text that reads back to the same number ("30", "0.1", "1E+15")
//   "N", "N1"   digit groups and 2 (or the given) decimals: 1234.5 -> "1,234.50" / "1.234,50"
//   "F", "f2"   fixed point with 2 (or the given) decimals, no groups
//   "D", "D2"   whole number, zero-padded to the given digits
//   custom      '0' a digit always shown, '#' a digit shown if needed, '.' the decimal point,
//               ',' between integer digits for groups; anything else is copied ("0.0", "0.")
// Rounding is half away from zero, on the number's shortest decimal text (2.675f -> "2.68").
// Unknown or malformed formats never fail: they give the shortest text.
class NumberFormat {
public:
    // A number for Composite that remembers whether it was a float, so it rounds on the float's
    // own shortest text.
    struct Arg {
        double value;
        bool isFloat;
        Arg(float v) : value(v), isFloat(true) {}
        Arg(double v) : value(v), isFloat(false) {}
        Arg(int v) : value(v), isFloat(false) {}
        Arg(long v) : value(static_cast<double>(v)), isFloat(false) {}
        Arg(long long v) : value(static_cast<double>(v)), isFloat(false) {}
    };

    static std::string Format(double value, std::string_view format,
                              const Culture& culture = Culture::Current());
    static std::string Format(float value, std::string_view format,
                              const Culture& culture = Culture::Current());
    // Shortest text that reads back to the same float, in the culture's decimal separator.
    static std::string ToString(float value, const Culture& culture = Culture::Current());
    static std::string ToString(double value, const Culture& culture = Culture::Current());
    // "{0:0.0} ms ({1:0.} fps)": each {index[:format]} is replaced by that argument; "{{" and "}}"
    // stand for braces. A bad placeholder is copied as it is.
    static std::string Composite(std::string_view pattern, std::initializer_list<Arg> args,
                                 const Culture& culture = Culture::Current());
};

}  // namespace engine
