#pragma once
#include <string>
#include <vector>

#include "content/city/CityData.h"

namespace quirandel::content {

// The stored form of the waypoint graph (city/waypoints.json): one line per point, so a change to
// the streets shows as a readable diff.
class WaypointFile {
public:
    static std::string ToJson(const std::vector<Point>& points);
};

}  // namespace quirandel::content
