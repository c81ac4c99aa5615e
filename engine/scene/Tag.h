#pragma once
#include <ostream>
#include <string>
#include <string_view>

namespace engine {

class Object;

// An object's tag: reads and compares as a string; a new value tells the object's scene, so its
// tag lookups can remember their answers until something changes.
class Tag {
public:
    Tag(Object* owner, std::string value) : owner_(owner), value_(std::move(value)) {}
    // A copy is a plain value: it belongs to no object and tells no scene.
    Tag(const Tag& other) : owner_(nullptr), value_(other.value_) {}
    Tag& operator=(const Tag& other) { return *this = other.value_; }
    Tag& operator=(std::string value);

    const std::string& str() const { return value_; }
    operator const std::string&() const { return value_; }
    operator std::string_view() const { return value_; }
    bool operator==(std::string_view s) const { return value_ == s; }
    bool operator==(const Tag& o) const { return value_ == o.value_; }

private:
    Object* owner_;
    std::string value_;
};

inline std::ostream& operator<<(std::ostream& out, const Tag& t) { return out << t.str(); }

}  // namespace engine
