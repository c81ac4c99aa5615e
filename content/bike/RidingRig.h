#pragma once
#include "content/bike/MotoBuilder.h"

class ControlHub;
class Interface;
class ReferenciaMoto;
class keyboardControls;

namespace engine {
class Object;
}  // namespace engine

namespace quirandel::content {

// The riding core of a scene: the registry with the message popup, the input hub and its reader,
// and one motorcycle with its lamps. Mounted means a rider sits on it with the engine on.
struct RidingRig {
    Interface* ui = nullptr;
    ControlHub* hub = nullptr;
    keyboardControls* reader = nullptr;
    ReferenciaMoto* switches = nullptr;  // the HUD's riding switches (the game scene only)
    MotoObjects moto;
    // The figure drawn on the motorcycle while mounted (null when not); hide it when the rider gets off.
    engine::Object* riderFigure = nullptr;
};

}  // namespace quirandel::content
