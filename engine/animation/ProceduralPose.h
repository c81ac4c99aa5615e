#pragma once
#include <array>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/HumanBodyBones.h"
#include "engine/math/Quaternion.h"

namespace engine {

// Bone rotations, relative to the rest pose, of the simple poses the animator can draw a rider in.
class ProceduralPose {
public:
    using Offsets = std::array<Quaternion, static_cast<size_t>(HumanBodyBones::Count)>;

    // phase: 0..1 through one stride; stride: 0 standing still .. 1 full run.
    static Offsets Evaluate(AnimatorController::Pose pose, float phase, float stride);
};

}  // namespace engine
