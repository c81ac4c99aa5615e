#pragma once

namespace quirandel::content {

struct GameSceneSetup;

// The tail volume of the motorcycle in use, with its scraping and breaking sounds, and the scraping
// panels of the HUD: the running earnings and the broken-tail notice.
void InstallRabeta(GameSceneSetup& setup);

}  // namespace quirandel::content
