#pragma once
#include "content/catalog/ContentProblem.h"
#include "content/city/CityData.h"

namespace quirandel::content {

// The checks that need the whole city: references that resolve, ids that must equal their
// positions (the save format stores them), the waypoint graph's reachability, places and points on
// or near the streets and the ground, each problem with the file and the path inside it.
class CityCheck {
public:
    // Farthest a place may stand from the nearest waypoint.
    static constexpr float kPlaceToNode = 40.0f;
    // Farthest a place may stand from the kerb of the nearest street.
    static constexpr float kPlaceToKerb = 15.0f;
    // How far above the ground a point may be put down and still count as standing there.
    static constexpr float kDropAllowance = 3.0f;

    static ContentProblems Check(const CityData& data);
};

}  // namespace quirandel::content
