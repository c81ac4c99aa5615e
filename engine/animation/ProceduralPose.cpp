/*
 * Computes joint rotations for simple poses from formulas instead of recorded clips. Evaluate
 * starts with no rotation on any bone, and the chosen pose then overwrites the bones it moves, so
 * the result holds an entry for each bone.
 */
#include "engine/animation/ProceduralPose.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

using B = HumanBodyBones;

void Set(ProceduralPose::Offsets& o, B bone, float xDeg, float yDeg = 0.0f, float zDeg = 0.0f) {
    o[static_cast<size_t>(bone)] = Quaternion::Euler(xDeg, yDeg, zDeg);
}

// Bones hang along -y in the rest pose, the body faces +z: a negative x angle swings a limb forward.
void Walk(ProceduralPose::Offsets& o, float phase, float stride) {
    // One full cycle per unit of phase. At phase 0.25 and stride 1, s is 1, so the left thigh is
    // 30 degrees forward and the right one 30 back.
    const float s = std::sin(2.0f * Mathf::PI * phase);
    const float c = std::cos(2.0f * Mathf::PI * phase);
    const float legSwing = 30.0f * stride;
    const float armSwing = 20.0f * stride;
    Set(o, B::LeftUpperLeg, -legSwing * s);
    Set(o, B::RightUpperLeg, legSwing * s);
    // The knee of the leg swinging forward bends most.
    Set(o, B::LeftLowerLeg, 45.0f * stride * Mathf::Clamp01(0.5f + 0.5f * c));
    // Half a cycle apart from the left knee: at phase 0 and stride 1 the left bends 45 degrees and
    // this one 0.
    Set(o, B::RightLowerLeg, 45.0f * stride * Mathf::Clamp01(0.5f - 0.5f * c));
    Set(o, B::LeftUpperArm, armSwing * s, 0.0f, -5.0f);
    Set(o, B::RightUpperArm, -armSwing * s, 0.0f, 5.0f);
    Set(o, B::LeftLowerArm, -10.0f - 10.0f * stride);
    Set(o, B::RightLowerArm, -10.0f - 10.0f * stride);
    Set(o, B::Spine, 5.0f * stride);
}

void Seated(ProceduralPose::Offsets& o) {
    Set(o, B::Spine, 15.0f);
    Set(o, B::LeftUpperLeg, -80.0f, 0.0f, -10.0f);
    Set(o, B::RightUpperLeg, -80.0f, 0.0f, 10.0f);
    Set(o, B::LeftLowerLeg, 85.0f);
    Set(o, B::RightLowerLeg, 85.0f);
    Set(o, B::LeftUpperArm, -55.0f, 0.0f, -10.0f);
    Set(o, B::RightUpperArm, -55.0f, 0.0f, 10.0f);
    Set(o, B::LeftLowerArm, -25.0f);
    Set(o, B::RightLowerArm, -25.0f);
}

}  // namespace

ProceduralPose::Offsets ProceduralPose::Evaluate(AnimatorController::Pose pose, float phase, float stride) {
    Offsets o;
    o.fill(Quaternion::identity());
    // Keeps the thigh swing within 30 degrees however large the driving value gets.
    stride = Mathf::Clamp01(stride);
    switch (pose) {
        case AnimatorController::Pose::None:
        case AnimatorController::Pose::Idle: break;
        case AnimatorController::Pose::Walk: Walk(o, phase, stride); break;
        case AnimatorController::Pose::Seated: Seated(o); break;
    }
    return o;
}

}  // namespace engine
