#pragma once
#include <string>
#include <variant>

namespace engine {

// A simple argument of an operation called from outside the game: a number, a text or a flag.
class OpValue {
public:
    enum class Kind { Number, Text, Bool };

    OpValue(double v) : value_(v) {}
    OpValue(int v) : value_(static_cast<double>(v)) {}
    OpValue(bool v) : value_(v) {}
    OpValue(std::string v) : value_(std::move(v)) {}
    OpValue(const char* v) : value_(std::string(v)) {}

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    double number() const { return std::get<double>(value_); }
    const std::string& text() const { return std::get<std::string>(value_); }
    bool flag() const { return std::get<bool>(value_); }

    static const char* KindName(Kind k) {
        return k == Kind::Number ? "number" : k == Kind::Text ? "text" : "bool";
    }

private:
    std::variant<double, std::string, bool> value_;  // order matches Kind
};

}  // namespace engine
