#pragma once
#include <memory>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class btTypedConstraint;

namespace engine {

class Rigidbody;

// Ties the Rigidbody on this object to `connectedBody` (or, without one, to the world) at `anchor`
// (a joint whose connected body is destroyed is gone with it):
// a ball joint whose swing away from the twist axis is limited to a cone and whose twist about it
// is limited, as between the bones of a ragdoll. Angles in degrees. The joint is built when both
// bodies are in the physics world, from their poses at that moment; after changing a setting call
// Refresh(). A body's centre of mass moved later does not move the joint.
class CharacterJoint : public Component {
public:
    CharacterJoint();
    ~CharacterJoint() override;

    Ref<Rigidbody> connectedBody;
    Vector3 anchor{};          // in this object's local space
    Vector3 axis{1, 0, 0};     // twist axis, in this object's local space
    float swingLimit = 45.0f;  // half angle of the cone
    float twistLimit = 30.0f;  // either way

    void Refresh() { dirty_ = true; }
    bool built() const { return constraint_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    std::unique_ptr<btTypedConstraint> constraint_;
    Rigidbody* builtA_ = nullptr;
    Rigidbody* builtB_ = nullptr;
    bool registered_ = false;
    bool dirty_ = true;
    bool partnered_ = false;  // was built with a connected body: without it, no joint at all
};

}  // namespace engine
