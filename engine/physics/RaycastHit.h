#pragma once
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Object;
class Rigidbody;
class Transform;

// What a ray cast found. Distances in metres along the normalized direction from the origin.
struct RaycastHit {
    Vector3 point{};
    Vector3 normal{};  // unit, facing the ray's origin side of the surface
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, or nullptr for static geometry

    // The collider's object, and the root of its hierarchy (used to tell "my own motorcycle" apart).
    Object* gameObject() const;
    Transform* transform() const;
    Transform* root() const;
};

}  // namespace engine
