#pragma once
#include "content/city/CityData.h"

namespace quirandel::content {

// Plane geometry of the streets, on the ground (x, z).
class StreetGeometry {
public:
    // Where along `s` (0 at `from`, 1 at `to`) the street `o` crosses it, if they cross or touch.
    static bool Crossing(const StreetData& s, const StreetData& o, float& t);
    // Distance from p to the centre line of the street.
    static float DistanceToCentre(engine::Vector2 p, const StreetData& s);
};

}  // namespace quirandel::content
