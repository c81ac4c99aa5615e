/*
 * Turns a skeleton between an animated body and a falling one, and puts its bones back afterwards.
 * Awake remembers each bone's local pose; SetRagdoll switches the physics parts and, on going from
 * on to off, writes that pose back.
 */
#include "rider/RiderRagdoll.h"

#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace {

// Depth first, a parent before its children. A destroyed child is left out with its whole subtree.
void Collect(engine::Transform& t, std::vector<engine::Transform*>& out) {
    out.push_back(&t);
    for (engine::Transform* c : t.children())
        if (!c->gameObject().destroyed()) Collect(*c, out);
}

}  // namespace

void RiderRagdoll::Awake() {
    std::vector<engine::Transform*> bones;
    Collect(transform(), bones);
    rest_.clear();
    for (engine::Transform* b : bones)
        rest_.push_back({engine::Ref<engine::Transform>(b), b->localPosition(), b->localRotation()});
}

// Static, so it touches neither on_ nor rest_: a direct call leaves ragdollOn() as it was and
// restores no pose.
void RiderRagdoll::Switch(engine::Transform& skeleton, bool active, engine::Vector3 velocity) {
    std::vector<engine::Transform*> bones;
    Collect(skeleton, bones);
    for (engine::Transform* b : bones) {
        engine::Object& o = b->gameObject();
        for (engine::Collider* c : o.GetComponents<engine::Collider>()) c->SetEnabled(active);
        if (auto* body = o.GetComponent<engine::Rigidbody>()) {
            body->SetKinematic(!active);
            if (active) {
                body->SetVelocity(velocity);
                body->SetAngularVelocity({});
            }
        }
        // Joints are built afresh from the pose the body has as it falls.
        if (auto* joint = o.GetComponent<engine::CharacterJoint>(); joint && active) joint->Refresh();
    }
}

void RiderRagdoll::SetRagdoll(bool active, engine::Vector3 velocity) {
    const bool was = on_;
    on_ = active;
    Switch(transform(), active, velocity);
    // Only a change from on to off restores the pose; a repeated off leaves the bones as they are.
    if (active || !was) return;
    for (const Rest& r : rest_)
        if (engine::Transform* b = r.bone.get()) {
            b->SetLocalPosition(r.position);
            b->SetLocalRotation(r.rotation);
        }
}

engine::Vector3 RiderRagdoll::HipsPosition() const { return transform().position(); }
