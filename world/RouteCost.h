#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/math/Vector3.h"

// Route costs are squared distances, which grow fast: a 32-bit sum wraps beyond about 46 000 units
// or with a large waypoint weight, and a wrapped cost turns negative and becomes the most preferred.
// Costs are therefore 64-bit and every sum saturates instead of wrapping.
namespace RouteCost {

inline constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
inline constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

inline int64_t Add(int64_t a, int64_t b) {
    int64_t sum;
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? kMax : kMin;
    return sum;
}

// The squared straight-line distance, truncated to a whole number; a distance too large to hold
// (or not a number) reads as the largest cost.
inline int64_t SquaredDistance(engine::Vector3 a, engine::Vector3 b) {
    const float d = (a - b).sqrMagnitude();
    if (!(d < 9.0e18f)) return kMax;
    return static_cast<int64_t>(d);
}

}  // namespace RouteCost
