/*
 * Measures a polyline route by distance along it, so that a position can be turned into progress
 * and progress back into a point. The constructor stores the running length at each point, and
 * Progress and PointAt both interpolate in that table.
 */
#include "app/DemoRoute.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace quirandel::app {

using engine::Vector2;

DemoRoute::DemoRoute(std::vector<Vector2> points) : points_(std::move(points)) {
    float s = 0.0f;
    for (size_t i = 0; i < points_.size(); ++i) {
        if (i > 0) s += Vector2::Distance(points_[i - 1], points_[i]);
        lengths_.push_back(s);
    }
}

float DemoRoute::Progress(Vector2 p) const {
    if (points_.size() < 2) return 0.0f;
    float best = std::numeric_limits<float>::max(), bestS = 0.0f;
    for (size_t i = 1; i < points_.size(); ++i) {
        const Vector2 a = points_[i - 1], ab = points_[i] - a;
        const float len2 = ab.sqrMagnitude();
        // Projects p onto the leg and clamps to its ends; repeated points give a zero length,
        // which must not be divided by.
        const float u = len2 > 0.0f ? std::clamp(Vector2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const float d = Vector2::Distance(p, a + ab * u);
        if (d < best) {
            best = d;
            bestS = lengths_[i - 1] + u * (lengths_[i] - lengths_[i - 1]);
        }
    }
    return bestS;
}

Vector2 DemoRoute::PointAt(float s) const {
    if (points_.empty()) return {};
    if (s <= 0.0f) return points_.front();
    for (size_t i = 1; i < points_.size(); ++i) {
        if (s > lengths_[i]) continue;
        const float leg = lengths_[i] - lengths_[i - 1];
        const float u = leg > 0.0f ? (s - lengths_[i - 1]) / leg : 1.0f;
        return points_[i - 1] + (points_[i] - points_[i - 1]) * u;
    }
    return points_.back();
}

float DemoRoute::HeadingError(float yawDeg, Vector2 from, Vector2 to) {
    const Vector2 d = to - from;
    const float target = std::atan2(d.x, d.y) * 180.0f / std::numbers::pi_v<float>;
    // Wraps the turn into -180 (excluded) to 180: yaw 170 and target -170 give -340, then 20, the
    // short way round.
    float e = std::fmod(target - yawDeg, 360.0f);
    if (e <= -180.0f) e += 360.0f;
    if (e > 180.0f) e -= 360.0f;
    return e;
}

}  // namespace quirandel::app
