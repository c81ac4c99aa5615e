#pragma once

namespace quirandel::content {

struct GameSceneSetup;

// Installs the riding HUD over the motorcycle of `setup.bike` (nothing without one): the riding
// switches, controls, buttons and readout, the frame-rate readout, the control set of the saved
// steering mode, and the ignition key shown on.
void InstallRidingHud(GameSceneSetup& setup);

}  // namespace quirandel::content
