#pragma once

namespace quirandel::content {

struct GameSceneSetup;

// The vitals of the walking rider (placed by the game manager) and their HUD: the level and
// experience bar, the four vitals bars with their numbers and warning icons, the death message and
// the eyelid overlay of falling asleep.
void InstallVitals(GameSceneSetup& setup);

}  // namespace quirandel::content
