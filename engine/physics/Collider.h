#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct PhysicsProxy;

// Base of the collision shapes. A collider belongs to the nearest Rigidbody on its object or above
// it; without one it is static geometry (moved only when logic moves its Transform). The component's
// enabled flag is the collider's enable switch. A trigger collider takes part in no contact: it
// reports enter, stay and exit (Component::OnTrigger*) instead, and ray casts skip it unless asked.
// Dimensions are in the object's local units (scaled by the Transform's lossy scale). After changing
// a dimension of an enabled collider, call Refresh().
class Collider : public Component {
public:
    // Bullet rounds convex hulls by this margin; hull points are set in by it where exactness matters.
    static constexpr float kHullMargin = 0.01f;

    Collider();
    ~Collider() override;

    // Surface: friction coefficient and bounce (0..1); two touching surfaces use the mean of each.
    // A body uses the values of its first collider. Read when the collider is (re)built.
    float friction = 0.6f;
    float bounciness = 0.0f;

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);

    // The body this collider is part of (or follows, for a trigger), or nullptr.
    Rigidbody* attachedRigidbody() const;

    // Rebuilds the collision shape from the current dimensions.
    void Refresh();

    // True when the world-space point lies inside the shape (ray casts starting inside a shape do
    // not report it). Triangle meshes have no inside.
    virtual bool ContainsPoint(Vector3 worldPoint) const { return false; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Internal to the physics world.
    // A new Bullet shape around ShapeCenter() (in the object's axes, scaled).
    virtual std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const = 0;
    // Where the shape made by CreateShape sits in the object's local space (unscaled).
    virtual Vector3 ShapeCenter() const { return Vector3::zero(); }
    // The shape as the convex hull of spheres of `radius` around `points` (radius 0: of points), in
    // the object frame, scaled; false when it has no such form. Lets a body keep one convex shape
    // whose points move with its centre of mass.
    virtual bool HullPoints(Vector3 scale, std::vector<Vector3>& points, float& radius) const {
        return false;
    }
    // Whether the shape is convex (only convex shapes move with dynamic bodies).
    virtual bool convex() const { return true; }
    // Volume (m^3, at the given scale) and local centroid, for the automatic centre of mass.
    virtual float Volume(Vector3 scale) const = 0;
    virtual Vector3 LocalCentroid() const { return Vector3::zero(); }
    btCollisionObject* bulletObject() const { return object_.get(); }
    PhysicsProxy* proxy() const { return proxy_.get(); }

private:
    friend class PhysicsWorld;
    PhysicsWorld* physics() const;

    bool isTrigger_ = false;
    bool registered_ = false;
    Rigidbody* attached_ = nullptr;
    std::unique_ptr<btCollisionObject> object_;  // own object: static geometry and triggers
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<PhysicsProxy> proxy_;
    uint64_t transformVersion_ = 0;
    bool dirty_ = true;
    uint32_t id_ = 0;  // registration order: stable pair keys and deterministic iteration
};

}  // namespace engine
