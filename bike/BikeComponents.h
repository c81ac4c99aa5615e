#pragma once
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class AudioClip;
class AudioSource;
class Transform;
}  // namespace engine

class BikeController;

// On each motorcycle: its mounting points and hand and foot goals, and the watch for a fall. A
// head-on hit at speed or a crash angle throws the rider as a ragdoll; after RestTime seconds the
// motorcycle is stood up where it lies and the rider gets back on his feet.
class BikeComponents : public engine::SingleInstance<BikeComponents> {
public:
    struct IKPointsClass {
        engine::Ref<engine::Transform> rightHand, leftHand, rightFoot, leftFoot, leftParada;
    };

    static constexpr float kFrontRayMetres = 1.0f;
    static constexpr float kRearRayMetres = 0.01f;
    static constexpr float kFrontThrowKmh = 30.0f;
    static constexpr float kRearThrowKmh = 15.0f;

    float RestTime = 5.0f;
    engine::Ref<engine::Transform> esqueleto;  // the rider's bone root
    engine::Ref<engine::Transform> passageiro;
    engine::Ref<engine::Transform> eventPoint;
    engine::Ref<engine::Transform> eventPointRear;
    engine::Ref<engine::AudioSource> crashSound;
    float timer = 0.0f;
    bool grounded = true;  // not used
    engine::Ref<engine::Transform> handleTriggerEsquerdo, handleTriggerDireito;
    engine::Ref<engine::Transform> sitPoint;
    engine::Ref<engine::Transform> fakeCharPhysJoint;
    std::vector<std::shared_ptr<engine::AudioClip>> deathSoundClips_M, deathSoundClips_F;
    bool driving = true;  // not read
    IKPointsClass IKPoints;
    engine::Ref<engine::Transform> lookPoint;

    void Start() override;
    void SubStart();
    void DisableRagdoll(bool active);
    void Update() override;

private:
    void ThrowRider();
    void Restart(BikeController& bc);
    bool ImpactRay(const engine::Transform& from, float sign, float length) const;
    void Cry();
    engine::Transform* FindSkeleton() const;

    bool riderThrown_ = false;  // the current fall threw the rider (a riderless one did not)
};
