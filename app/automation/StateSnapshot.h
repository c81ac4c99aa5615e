#pragma once
#include <nlohmann/json.hpp>

#include "engine/math/Vector3.h"

namespace engine {
class World;
}

namespace quirandel::app {

// The game as a script sees it: scene, clock, rider, motorcycle, money, vitals, job, GPS, screens
// and the popup's text, as one JSON object. A key of a subsystem the scene does not have is null.
class StateSnapshot {
public:
    static nlohmann::json Take(engine::World& world, long frame);
    // The value at a dotted path ("bike.speed_kmh", "rider.position.1"); null when absent.
    static const nlohmann::json* At(const nlohmann::json& state, const std::string& path);
    // Where the city's root stands now. Positions in the snapshot and in `teleport` are in the map's
    // frame (the world less this offset), so a script's coordinates hold across floating-origin
    // shifts.
    static engine::Vector3 MapOffset();
};

}  // namespace quirandel::app
