#pragma once

namespace quirandel::content {

struct GameSceneSetup;

// The wallet on the game systems, the clothing store's catalogues, and the money HUD: the balance
// label (every label of `vombroCoinUI.VombroCoin_Text`) and the insufficient-money notice.
void InstallEconomy(GameSceneSetup& setup);

}  // namespace quirandel::content
