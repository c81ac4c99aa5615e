#pragma once
#include <vector>

#include "content/city/CityData.h"

namespace quirandel::content {

// Lays the GPS graph along the streets so it never has to be drawn by hand: a node at every
// crossing and street end, more nodes between them so that none is more than `spacing.maxGap`
// from the next, and edges between consecutive nodes of a street, both ways on a two-way street
// and only from `from` towards `to` on a one-way street. Busy crossings get their weight. Nodes sit
// on the street surface; the order is stable for a given layout.
class WaypointGenerator {
public:
    static std::vector<Point> Generate(const StreetLayout& layout);
};

}  // namespace quirandel::content
