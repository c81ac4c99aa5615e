#pragma once

namespace quirandel::content {

struct GameSceneSetup;

// The workshops: an entrance component on each workshop's volume (its turntable and camera), the
// workshop view with its category and item lists, the buy button, the colour picker and the mirror
// sliders, and the enter button on the HUD.
void InstallWorkshop(GameSceneSetup& setup);

}  // namespace quirandel::content
