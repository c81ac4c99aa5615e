/*
 * Lines the inner edge of one city block with building footprints drawn from a seeded random
 * stream. Generate walks the north and south sides, then fills the east and west sides between
 * them, and a local lambda drops each candidate that overlaps a cleared area or an earlier lot.
 * All draws share one generator, so adding or reordering a draw changes the buildings that follow.
 */
#include "content/city/CityLots.h"

#include <algorithm>

#include "engine/math/Random.h"

namespace quirandel::content {

using engine::Vector2;

namespace {

bool Clear(const GroundRect& r, const std::vector<GroundRect>& keepClear) {
    return std::none_of(keepClear.begin(), keepClear.end(),
                        [&](const GroundRect& k) { return r.Overlaps(k); });
}

}  // namespace

std::vector<Lot> CityLots::Generate(const CityBlock& block, float sidewalkWidth,
                                    const std::vector<GroundRect>& keepClear, uint64_t seed) {
    std::vector<Lot> lots;
    engine::Random random(seed);
    Vector2 lo = block.min + Vector2{sidewalkWidth, sidewalkWidth};
    Vector2 hi = block.max - Vector2{sidewalkWidth, sidewalkWidth};
    if (hi.x - lo.x < 10 || hi.y - lo.y < 10) return lots;
    // At most half the shorter side, so facing rows cannot meet: 60 by 40 m inside the sidewalks
    // gives 20.
    const float maxDepth = std::min(26.0f, std::min(hi.x - lo.x, hi.y - lo.y) / 2);

    // Along avenues: shops and blocks of flats; elsewhere mostly one- and two-storey houses.
    auto place = [&](GroundRect r, bool avenue) {
        // A rejected candidate draws no height or shade, so changing `keepClear` also alters later
        // lots.
        if (!Clear(r, keepClear)) return;
        for (const Lot& l : lots)
            if (r.Overlaps(l.footprint)) return;
        Lot lot;
        lot.footprint = r;
        float tall = random.Range(0.0f, 1.0f);
        if (avenue) lot.height = tall < 0.35f ? random.Range(18.0f, 40.0f) : random.Range(7.0f, 15.0f);
        else lot.height = tall < 0.08f ? random.Range(12.0f, 24.0f) : random.Range(3.5f, 8.0f);
        lot.shade = random.Range(0, 8);
        lots.push_back(lot);
    };
    // North and south rows run the whole width; east and west rows fill between them.
    for (int side = 0; side < 2; ++side) {
        // Stopping 8 m short avoids slivers: the last lot is clipped to the space left, which is
        // still over 8 m.
        for (float x = lo.x; x < hi.x - 8;) {
            float w = std::min(random.Range(12.0f, 24.0f), hi.x - x);
            float d = random.Range(12.0f, maxDepth);
            GroundRect r = side == 0 ? GroundRect{{x, hi.y - d}, {x + w, hi.y}}
                                     : GroundRect{{x, lo.y}, {x + w, lo.y + d}};
            place(r, side == 0 ? block.avenueNorth : block.avenueSouth);
            x += w + random.Range(0.0f, 3.0f);
        }
    }
    for (int side = 0; side < 2; ++side) {
        for (float z = lo.y + maxDepth; z < hi.y - maxDepth - 8;) {
            float w = std::min(random.Range(12.0f, 24.0f), hi.y - maxDepth - z);
            float d = random.Range(12.0f, maxDepth);
            GroundRect r = side == 0 ? GroundRect{{hi.x - d, z}, {hi.x, z + w}}
                                     : GroundRect{{lo.x, z}, {lo.x + d, z + w}};
            place(r, side == 0 ? block.avenueEast : block.avenueWest);
            z += w + random.Range(0.0f, 3.0f);
        }
    }
    return lots;
}

}  // namespace quirandel::content
