/*
 * Lists the joint with the physics world while it is enabled; PhysicsWorld::SyncJoints builds the
 * constraint later.
 */
#include "engine/physics/CharacterJoint.h"

#include <btBulletDynamicsCommon.h>

#include "engine/loop/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Ref.h"

namespace engine {

CharacterJoint::CharacterJoint() = default;
CharacterJoint::~CharacterJoint() = default;

void CharacterJoint::OnEnable() { world().System<PhysicsWorld>().Register(this); }

void CharacterJoint::OnDisable() {
    if (auto* p = world().FindSystem<PhysicsWorld>()) p->Unregister(this);
}

void CharacterJoint::OnDestroy() {
    // After OnDisable this changes nothing: Unregister returns at once for an unregistered joint.
    if (auto* p = world().FindSystem<PhysicsWorld>()) p->Unregister(this);
}

}  // namespace engine
