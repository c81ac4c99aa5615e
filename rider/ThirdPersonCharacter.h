#pragma once
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class CapsuleCollider;
class Rigidbody;
class Transform;
}  // namespace engine

class ThirdPersonUserControl;

// The rider on foot: a capsule body moved by the walking animation's root motion, turned towards
// the wanted direction, kept on the ground by a short ray, able to jump from the ground, pulled
// harder by gravity in the air, with footsteps.
class ThirdPersonCharacter : public engine::SingleInstance<ThirdPersonCharacter> {
public:
    static constexpr float kHalf = 0.5f;  // the run cycle's half point

    float m_MovingTurnSpeed = 360.0f;      // degrees/s at full forward speed
    float m_StationaryTurnSpeed = 180.0f;  // degrees/s standing
    float m_JumpPower = 12.0f;             // vertical speed of a jump
    float m_GravityMultiplier = 2.0f;
    float m_RunCycleLegOffset = 0.2f;
    float m_MoveSpeedMultiplier = 1.0f;
    float m_AnimSpeedMultiplier = 1.0f;
    float m_GroundCheckDistance = 0.1f;
    engine::Ref<engine::Rigidbody> m_Body;
    engine::Ref<engine::Animator> m_Animator;
    engine::Ref<engine::Transform> esqueleto;  // the worn body's bone root
    bool m_IsGrounded = false;
    float m_OrigGroundCheckDistance = 0.1f;
    float m_TurnAmount = 0.0f;  // radians
    float m_ForwardAmount = 0.0f;
    engine::Vector3 m_GroundNormal{0, 1, 0};
    engine::Ref<engine::CapsuleCollider> m_Capsule;
    float m_StepInterval = 0.5f;
    bool footsSoundActive = true;
    std::vector<std::shared_ptr<engine::AudioClip>> m_FootstepSounds;  // slot 0 is the last played
    float m_StepCycle = 0.0f;
    float m_NextStep = 0.0f;
    bool m_Jumping = false;
    engine::Ref<engine::AudioSource> m_AudioSource;
    engine::Ref<ThirdPersonUserControl> myThirdPersonUserControl;

    void Move(engine::Vector3 move, bool jump);
    void OnAnimatorMove() override;
    void ProgressStepCycle(float speed);
    void PlayFootStepAudio();

private:
    void CheckGroundStatus();
    void ApplyExtraTurnRotation();
    void HandleGroundedMovement(bool jump);
    void HandleAirborneMovement();
    void UpdateAnimator(engine::Vector3 move);
};
