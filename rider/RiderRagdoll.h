#pragma once
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Transform;
}  // namespace engine

// On the bone root of a rider body: the bones' bodies, colliders and joints as one ragdoll. Off,
// the bodies are kinematic and the colliders off, so the animator poses the bones; on, the bodies
// fall free, tied by their joints. Switching off puts every bone back in its place in the body.
class RiderRagdoll : public engine::Component {
public:
    void Awake() override;
    void SetRagdoll(bool active, engine::Vector3 velocity = {});
    bool ragdollOn() const { return on_; }
    // Where the body lies: the hips' place, or this bone's when the body has no hips.
    engine::Vector3 HipsPosition() const;

    // Switches every bone body and collider under `skeleton` whether or not it carries a RiderRagdoll.
    static void Switch(engine::Transform& skeleton, bool active, engine::Vector3 velocity = {});

private:
    struct Rest {
        engine::Ref<engine::Transform> bone;
        engine::Vector3 position;
        engine::Quaternion rotation;
    };
    std::vector<Rest> rest_;
    bool on_ = false;
};
