#pragma once
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class btRigidBody;

namespace engine {

// The sums behind a body standing on several ray-cast wheels.
class SuspensionSolver {
public:
    // One wheel's suspension as the damper sees it: where it pushes, along which axis, its damper
    // (N*s/m) and its compression speed (m/s).
    struct Strut {
        Vector3 point, axis;
        float damper, closing;
    };

    // The body's mass shared between wheels at `wheelPoints` so that the shares balance about the
    // centre of mass: the least-squares split with sum m = mass and sum m * offset = 0 (offsets
    // across the body's up axis, `rotation` being the body's), negative shares dropped.
    static std::vector<float> SprungMasses(float mass, Vector3 centerOfMass, Quaternion rotation,
                                           const std::vector<Vector3>& wheelPoints);

    // The struts' damper forces, solved together and implicitly: F = C * (closing - K * F * dt),
    // with K the body's response at each strut to a push at each strut. An explicit damper at 50 Hz
    // is stable only while damper * dt / mass < 2, and struts solved one by one overshoot together
    // (pitch); this form is stable for any damper and mass.
    static std::vector<float> Dampers(const btRigidBody& body, const std::vector<Strut>& struts, float dt);
};

}  // namespace engine
