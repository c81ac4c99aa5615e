#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform;

// Analytic two-bone inverse kinematics (upper arm, forearm, hand; or thigh, shin, foot).
class LimbIK {
public:
    // Turns `upper` and `middle` so that `end` reaches towards `target`, blended by weight 0..1;
    // an unreachable target gets the limb stretched straight towards it. `bendHint` is a world
    // direction the middle joint bends towards when the limb starts out straight.
    static void Solve(Transform& upper, Transform& middle, Transform& end, Vector3 target, float weight,
                      Vector3 bendHint);
};

}  // namespace engine
