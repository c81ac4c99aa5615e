#pragma once

class Interface;
class keyboardControls;
class ReferenciaMoto;

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace quirandel::content {

// The riding HUD: the universal message popup, the five riding switches, the three steering
// control sets, the pedals and levers (each drives its named input axis while held), the wheelie,
// mirror and get-on/off buttons, the riding readout (speed, gear, engine speed, fuel) and the
// out-of-fuel notice. Every widget has a layout rectangle in the 1280x720 reference canvas. Wires
// them into `ui`; returns the canvas object.
engine::Object* BuildRidingHud(engine::Scene& scene, Interface& ui, keyboardControls& buttons,
                               ReferenciaMoto& switches);

}  // namespace quirandel::content
