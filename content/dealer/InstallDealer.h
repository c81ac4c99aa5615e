#pragma once

namespace quirandel::content {

struct GameSceneSetup;

// The dealer and the garage: the manager with the catalogue of data/dealer.json (each model's
// motorcycle as a template), the showroom opened at the dealer's door (the sale list, the detail
// panel with Comprar), the garage's swap panel (casa.panelTrocarMoto) and its trigger. A catalogue
// that can't be read is reported and installs nothing.
void InstallDealer(GameSceneSetup& setup);

}  // namespace quirandel::content
