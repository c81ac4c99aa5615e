/*
 * Walks a physics body by its animation. Move takes a wanted direction in world space, checks the
 * ground, turns the body, then handles the jump or the fall and feeds the animator. The animator's
 * root motion comes back through OnAnimatorMove, which makes it the body's velocity, so the
 * parameters set in one call shape the movement that follows. m_IsGrounded and
 * m_GroundCheckDistance carry the state between these steps.
 */
#include "rider/ThirdPersonCharacter.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

using engine::Vector3;

void ThirdPersonCharacter::Move(Vector3 move, bool jump) {
    if (move.magnitude() > 1.0f) move = move.normalized();
    move = transform().InverseTransformDirection(move);
    // Must come before the projection, which needs the ground normal found here.
    CheckGroundStatus();
    move = Vector3::ProjectOnPlane(move, m_GroundNormal);
    // Zero is straight ahead and about 1.57 is fully to the right; no input gives atan2(0, 0),
    // which is zero.
    m_TurnAmount = std::atan2(move.x, move.z);
    m_ForwardAmount = move.z;
    ApplyExtraTurnRotation();
    if (m_IsGrounded) HandleGroundedMovement(jump);
    else HandleAirborneMovement();
    UpdateAnimator(move);
    ProgressStepCycle(m_ForwardAmount);
}

void ThirdPersonCharacter::CheckGroundStatus() {
    engine::RaycastHit hit;
    // The ray starts 0.1 above the feet, so a check distance of 0.1 just reaches their level.
    const Vector3 from = transform().position() + Vector3::up() * 0.1f;
    const bool grounded =
        engine::Physics::Raycast(world(), from, Vector3::down(), m_GroundCheckDistance, hit);
    m_IsGrounded = grounded;
    m_GroundNormal = grounded ? hit.normal : Vector3::up();
    if (engine::Animator* a = m_Animator.get()) a->applyRootMotion = grounded;
}

void ThirdPersonCharacter::ApplyExtraTurnRotation() {
    const float rate = engine::Mathf::Lerp(m_StationaryTurnSpeed, m_MovingTurnSpeed, m_ForwardAmount);
    // Standing, with the target fully to the right and a frame of 0.02 s: 1.57 * 180 * 0.02 is
    // about 5.7 degrees.
    const float degrees = m_TurnAmount * rate * world().time.deltaTime();
    transform().Rotate(Vector3{0.0f, degrees, 0.0f});
}

void ThirdPersonCharacter::HandleGroundedMovement(bool jump) {
    engine::Animator* a = m_Animator.get();
    engine::Rigidbody* body = m_Body.get();
    // A jump asked for while the animator is in another state, such as landing, is dropped.
    if (!jump || !a || !body || a->GetCurrentAnimatorStateInfo(0).name != "Grounded") return;
    const Vector3 v = body->velocity();
    body->SetVelocity({v.x, m_JumpPower, v.z});
    m_IsGrounded = false;
    a->applyRootMotion = false;
    m_GroundCheckDistance = 0.1f;
}

void ThirdPersonCharacter::HandleAirborneMovement() {
    engine::Rigidbody* body = m_Body.get();
    if (!body) return;
    // The pull is an acceleration, whatever the body weighs.
    const Vector3 g = engine::Physics::gravity(world());
    // Only the part beyond normal gravity is added: a multiplier of 2 adds one more g to the pull
    // the body already has.
    body->AddForce(g * m_GravityMultiplier - g, engine::ForceMode::Acceleration);
    // While rising, the ray ends 0.09 above the feet, so the ground just left doesn't count as a
    // landing.
    m_GroundCheckDistance = body->velocity().y < 0.0f ? m_OrigGroundCheckDistance : 0.01f;
}

void ThirdPersonCharacter::UpdateAnimator(Vector3 move) {
    engine::Animator* a = m_Animator.get();
    if (!a) return;
    const float dt = world().time.deltaTime();
    a->SetFloat("Forward", m_ForwardAmount, 0.1f, dt);
    a->SetFloat("Turn", m_TurnAmount, 0.1f, dt);
    a->SetBool("OnGround", m_IsGrounded);
    if (!m_IsGrounded && m_Body) a->SetFloat("Jump", m_Body->velocity().y);
    // A normalizedTime of 3.4 plus the offset 0.2 wraps to 0.6, the second half, so the leg value
    // is negative.
    const float cycle =
        engine::Mathf::Repeat(a->GetCurrentAnimatorStateInfo(0).normalizedTime + m_RunCycleLegOffset, 1.0f);
    const float jumpLeg = (cycle < kHalf ? 1.0f : -1.0f) * m_ForwardAmount;
    if (m_IsGrounded) a->SetFloat("JumpLeg", jumpLeg);
    a->speed = (m_IsGrounded && move.sqrMagnitude() > 0.0f) ? m_AnimSpeedMultiplier : 1.0f;
}

// At a forward amount of 1 and an interval of 0.5, a step falls about every half second; at 0.5,
// every second.
void ThirdPersonCharacter::ProgressStepCycle(float speed) {
    if (m_Body && m_Body->velocity().sqrMagnitude() > 0.0f)
        m_StepCycle += world().time.fixedDeltaTime() * speed;
    if (!(m_StepCycle > m_NextStep)) return;
    m_NextStep = m_StepCycle + m_StepInterval;
    if (footsSoundActive) PlayFootStepAudio();
}

void ThirdPersonCharacter::PlayFootStepAudio() {
    if (!m_IsGrounded || !m_AudioSource || m_FootstepSounds.size() < 2) return;
    const int n = world().random.Range(1, static_cast<int>(m_FootstepSounds.size()));
    m_AudioSource->PlayOneShot(m_FootstepSounds[static_cast<size_t>(n)]);
    // The clip just played goes to slot 0, which the draw leaves out, so it can't come twice
    // running.
    std::swap(m_FootstepSounds[static_cast<size_t>(n)], m_FootstepSounds[0]);
}

void ThirdPersonCharacter::OnAnimatorMove() {
    engine::Animator* a = m_Animator.get();
    engine::Rigidbody* body = m_Body.get();
    const float dt = world().time.deltaTime();
    if (!a) return;
    // Taken here always, so the animator never moves the rider by itself (seated, or in the air).
    const Vector3 delta = a->deltaPosition();
    if (!body || body->isKinematic() || !m_IsGrounded || !(dt > 0.0f)) return;
    // Distance over time gives velocity: 0.03 in 0.02 s is 1.5. The vertical part stays the body's
    // own, so gravity goes on working.
    Vector3 v = delta * m_MoveSpeedMultiplier / dt;
    v.y = body->velocity().y;
    body->SetVelocity(v);
}
