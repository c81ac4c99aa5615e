#pragma once
#include <cstdint>
#include <vector>

#include "content/city/CityBuilder.h"

namespace engine {
class Scene;
}

namespace quirandel::content {

// An 8-bit RGB picture, rows from the top.
struct RgbImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // width * height * 3
};

// Draws a built city from above, north up: everything its renderers show (streets, blocks,
// buildings, shaded by height), then arrows along the one-way streets, the waypoints, and a
// coloured disc for every place by kind, so the picture shows what the game really builds.
class CityMap {
public:
    // The whole city, or only the ground rectangle from `regionMin` to `regionMax` (x, z) when
    // that is not empty.
    static RgbImage Draw(const engine::Scene& scene, const CityObjects& city, const CityData& data,
                         float metresPerPixel = 1.0f, engine::Vector2 regionMin = {},
                         engine::Vector2 regionMax = {});
};

}  // namespace quirandel::content
