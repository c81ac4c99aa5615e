/*
 * Sums a bell-shaped bump per hill over a flat base, so overlapping hills add up and each fades
 * smoothly with distance.
 */
#include "content/city/CityTerrain.h"

#include <cmath>

namespace quirandel::content {

float CityTerrain::Ground(float x, float z) const {
    float h = 0.0f;
    for (const HillData& hill : hills_) {
        if (hill.radius <= 0.0f) continue;
        float dx = x - hill.center.x, dz = z - hill.center.y;
        // One radius from the centre leaves exp(-0.5), about 61% of the height; two radii leave
        // about 14%.
        h += hill.height * std::exp(-(dx * dx + dz * dz) / (2.0f * hill.radius * hill.radius));
    }
    return h;
}

}  // namespace quirandel::content
