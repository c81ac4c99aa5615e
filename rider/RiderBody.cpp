/*
 * Carries out in the scene what a fall and a respawn ask for: taking the rider off the motorcycle,
 * trading animation for physics and back, and standing him at a new place. The rider is looked up
 * through the interface on each call, and steps that need him are skipped when there is none.
 */
#include "rider/RiderBody.h"

#include "bike/BikeController.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/GameManager.h"
#include "game/Interface.h"

namespace {

engine::Transform* Rider() {
    return Interface::Instance ? Interface::Instance->componentes.player.get() : nullptr;
}

}  // namespace

SceneRiderBody& SceneRiderBody::Shared() {
    // Built on the first call and shared by all callers, so a skeleton set on it holds for each of
    // them.
    static SceneRiderBody body;
    return body;
}

void SceneRiderBody::TakeOffMotorcycle() {
    BikeController* bike = BikeController::Instance;
    if (!bike || !bike->naMoto) return;
    // Cleared before the rider is looked up, so the motorcycle is free even when no rider is
    // found.
    bike->naMoto = false;
    engine::Transform* rider = Rider();
    if (!rider) return;
    if (rider->parent() == &bike->transform()) rider->SetParent(nullptr, true);
    rider->gameObject().SetActive(true);
}

void SceneRiderBody::SetRagdoll(bool on) {
    // A skeleton set on this body wins over the game manager's.
    engine::Transform* skeleton = esqueleto               ? esqueleto.get()
                                  : GameManager::Instance ? GameManager::Instance->esqueleto.get()
                                                          : nullptr;
    if (skeleton) {
        for (engine::Rigidbody* b : skeleton->gameObject().GetComponentsInChildren<engine::Rigidbody>(true))
            b->SetKinematic(!on);
        for (engine::Collider* c : skeleton->gameObject().GetComponentsInChildren<engine::Collider>(true))
            c->SetEnabled(on);
    }
    engine::Transform* rider = Rider();
    if (!rider) return;
    // The rider's main body goes the opposite way to the bones, and the animator stops so that it
    // does not pose bones the physics is moving.
    if (auto* body = rider->gameObject().GetComponent<engine::Rigidbody>()) body->SetKinematic(on);
    if (auto* animator = rider->gameObject().GetComponentInChildren<engine::Animator>(true))
        animator->SetEnabled(!on);
}

void SceneRiderBody::RestoreMotorcycle() {
    if (BikeController* bike = BikeController::Instance) bike->restart();
}

void SceneRiderBody::StandAt(engine::Vector3 position, engine::Quaternion rotation) {
    engine::Transform* rider = Rider();
    if (!rider) return;
    rider->SetPositionAndRotation(position, rotation);
    if (auto* body = rider->gameObject().GetComponent<engine::Rigidbody>()) {
        // Otherwise he would arrive with the speed and spin he had before the move.
        body->SetVelocity(engine::Vector3::zero());
        body->SetAngularVelocity(engine::Vector3::zero());
    }
}

engine::Vector3 SceneRiderBody::Position() const {
    const engine::Transform* rider = Rider();
    // Without a rider, distances are measured from the world's zero point.
    return rider ? rider->position() : engine::Vector3::zero();
}
