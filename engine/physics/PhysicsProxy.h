#pragma once
#include <vector>

class btCollisionObject;

namespace engine {

class Collider;
class Rigidbody;

// What a Bullet collision object stands for. The only link from Bullet back to our components: set
// as the object's user pointer, read only through ProxyOf.
struct PhysicsProxy {
    Rigidbody* body = nullptr;     // the body, when the object is a rigid body
    Collider* collider = nullptr;  // the collider, when the object is one collider's own
    std::vector<Collider*> parts;  // a body's colliders (compound children in this order)
};

// The proxy of a collision object, or nullptr for an object not made by us.
PhysicsProxy* ProxyOf(const btCollisionObject* object);
void SetProxy(btCollisionObject& object, PhysicsProxy* proxy);

}  // namespace engine
