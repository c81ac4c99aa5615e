#pragma once

namespace quirandel::content {

struct GameSceneSetup;

// The ads manager on the game systems with the house advertising behind it (its cards, its clip
// and the reward of each placement), the screen that shows them, and the interstitials at the
// vitals' breaks.
void InstallAds(GameSceneSetup& setup);

}  // namespace quirandel::content
