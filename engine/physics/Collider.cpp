/*
 * Reports a collider's arrival, changes and removal to the physics world, which rebuilds shapes at
 * its next sync, not at the call.
 */
#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/loop/World.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::Collider() = default;
Collider::~Collider() = default;

PhysicsWorld* Collider::physics() const { return world().FindSystem<PhysicsWorld>(); }

void Collider::SetTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    Refresh();
}

Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent()) {
        if (auto* rb = t->gameObject().GetComponent<Rigidbody>()) return rb;
    }
    return nullptr;
}

void Collider::Refresh() {
    // An unregistered collider needs no mark, as Register sets dirty_.
    if (PhysicsWorld* p = physics(); p && registered_) p->MarkDirty(this);
}

void Collider::OnEnable() { world().System<PhysicsWorld>().Register(this); }

void Collider::OnDisable() {
    // Keeps its trigger pairs, so the next step can still report exits.
    if (PhysicsWorld* p = physics()) p->Unregister(this, false);
}

void Collider::OnDestroy() {
    // Drops its trigger pairs as well, so no exit follows.
    if (PhysicsWorld* p = physics()) p->Unregister(this, true);
}

}  // namespace engine
