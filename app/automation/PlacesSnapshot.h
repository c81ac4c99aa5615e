#pragma once
#include <nlohmann/json.hpp>

namespace quirandel::app {

// The state of the places that take money on the spot, for scripts: the pump (running, typed,
// charged so far) and the house (its grade, the interiors shown, the sleep phase and the eyelids).
// Null for a place the scene does not have.
class PlacesSnapshot {
public:
    static nlohmann::json Pump();
    static nlohmann::json House();
};

}  // namespace quirandel::app
