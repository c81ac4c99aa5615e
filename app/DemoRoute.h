#pragma once
#include <vector>

#include "engine/math/Vector2.h"

namespace quirandel::app {

// A ride as a polyline on the ground, (x, z) pairs in metres, followed by steering at a point a
// little way ahead along it. Progress is measured along the line, so the rider knows how far the
// next turn and the end are.
class DemoRoute {
public:
    explicit DemoRoute(std::vector<engine::Vector2> points);

    // Distance along the route of the point of the line nearest `p` (0 at the start, length() at
    // the end).
    float Progress(engine::Vector2 p) const;
    // The point `s` metres along the route, clamped to its ends.
    engine::Vector2 PointAt(float s) const;
    // Distance along the route of the corner `i` (0 is the start).
    float CornerAt(size_t i) const { return lengths_.at(i); }
    float length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }

    // The signed angle in degrees from the heading `yawDeg` (0 along +z, 90 along +x) to the
    // direction from `from` to `to`, in (-180, 180]: positive means `to` lies to the right.
    static float HeadingError(float yawDeg, engine::Vector2 from, engine::Vector2 to);

private:
    std::vector<engine::Vector2> points_;
    std::vector<float> lengths_;  // distance along the route of each point
};

}  // namespace quirandel::app
