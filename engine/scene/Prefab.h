#pragma once
#include <functional>
#include <string>

namespace engine {

class Object;
class Scene;
class Transform;

// A template for creating objects: a named builder that creates and returns the root object.
struct Prefab {
    std::string name;
    std::function<Object*(Scene&, Transform* parent)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine
