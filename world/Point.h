#pragma once
#include <vector>

#include "engine/math/Vector3.h"

// The stored form of one waypoint of the GPS graph, kept in the scene with the GPS.
struct Point {
    int origin = 0;               // not read at run time
    std::vector<int> neighbours;  // indices into GPS::points of the waypoints reachable from this one
    engine::Vector3 position;     // graph coordinates: world position minus the GPS object's
    int weight = 0;               // extra cost of passing through this waypoint
};
