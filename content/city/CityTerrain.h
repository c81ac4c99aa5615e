#pragma once
#include <vector>

#include "content/city/CityData.h"

namespace quirandel::content {

// The height of the ground: flat at y = 0 with the layout's hills added. Streets lie on it; blocks
// and sidewalks lie `sidewalkHeight` above it.
class CityTerrain {
public:
    explicit CityTerrain(const StreetLayout& layout) : hills_(layout.hills), kerb_(layout.sidewalkHeight) {}

    float Ground(float x, float z) const;
    float Ground(engine::Vector2 p) const { return Ground(p.x, p.y); }
    float Sidewalk(engine::Vector2 p) const { return Ground(p) + kerb_; }
    // A ground position raised onto the street surface.
    engine::Vector3 OnStreet(engine::Vector2 p) const { return {p.x, Ground(p), p.y}; }

private:
    std::vector<HillData> hills_;
    float kerb_;
};

}  // namespace quirandel::content
