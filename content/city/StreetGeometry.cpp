/*
 * Treats streets as segments in the plane and measures positions along them as a fraction of their
 * length, which keeps the results independent of street size.
 */
#include "content/city/StreetGeometry.h"

#include <algorithm>
#include <cmath>

namespace quirandel::content {

using engine::Vector2;

namespace {

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

bool StreetGeometry::Crossing(const StreetData& s, const StreetData& o, float& t) {
    Vector2 r = s.to - s.from, q = o.to - o.from;
    float denom = Cross(r, q);
    if (std::abs(denom) < 1e-6f) return false;  // parallel: joined only through their ends
    Vector2 d = o.from - s.from;
    // Solves s.from + t*r = o.from + u*q; crossing both sides with q removes u, and with r removes
    // t.
    t = Cross(d, q) / denom;
    float u = Cross(d, r) / denom;
    const float eps = 1e-4f;
    // The tolerance lets streets that just touch count, so t may fall slightly outside 0..1 and
    // callers must clamp it.
    return t >= -eps && t <= 1 + eps && u >= -eps && u <= 1 + eps;
}

float StreetGeometry::DistanceToCentre(Vector2 p, const StreetData& s) {
    Vector2 ab = s.to - s.from;
    float len2 = ab.sqrMagnitude();
    // Clamping makes points beyond an end measure to that end; a zero-length street measures to
    // its single point.
    float t = len2 > 0 ? std::clamp(Vector2::Dot(p - s.from, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return Vector2::Distance(p, s.from + ab * t);
}

}  // namespace quirandel::content
