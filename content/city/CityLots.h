#pragma once
#include <cstdint>
#include <vector>

#include "content/city/CityBlocks.h"

namespace quirandel::content {

// An axis-aligned rectangle on the ground (x, z).
struct GroundRect {
    engine::Vector2 min, max;
    bool Overlaps(const GroundRect& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

// One generated building: its footprint and height.
struct Lot {
    GroundRect footprint;
    float height = 0.0f;
    int shade = 0;  // index into the facade colours
};

// Fills a block's ring of lots behind its sidewalk with buildings of varied size, leaving out every
// lot that touches a rectangle that must stay clear (places, their buildings, spawn points). The
// same block and seed give the same buildings.
class CityLots {
public:
    static std::vector<Lot> Generate(const CityBlock& block, float sidewalkWidth,
                                     const std::vector<GroundRect>& keepClear, uint64_t seed);
};

}  // namespace quirandel::content
