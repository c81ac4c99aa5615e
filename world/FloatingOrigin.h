#pragma once
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

// Keeps coordinates small: once its object (the camera) strays more than `threshold` from the
// world origin horizontally, every root object of the scene is shifted back by the camera's
// horizontal position, after every other per-frame step. Roots carrying `Ignore` stay where they
// are. Bodies move with their transforms (the physics follows a moved transform and keeps its
// velocity), and far-out bodies are kept awake. The camera rig reaches it through `Instance` to
// move along with a shift.
class FloatingOrigin : public engine::SingleInstance<FloatingOrigin> {
public:
    float threshold = 100.0f;             // horizontal distance from the origin that triggers a shift
    float physicsThreshold = 1000.0f;     // beyond it rigid bodies never sleep; <= 0 switches this off
    float defaultSleepThreshold = 0.14f;  // given back to bodies within that distance
    std::vector<engine::Vector3> parts;   // reused storage for particle positions

    // The last shift applied (what every root was moved by) and how many shifts there have been,
    // for anything that keeps world positions of its own between frames.
    engine::Vector3 lastShift{};
    int shifts = 0;

    void LateUpdate() override;
    // Shifts every root of the scene by -offset (the per-frame step does this past the threshold).
    void Shift(engine::Vector3 offset);
};
