#pragma once
#include <string>

namespace quirandel::content {

struct GameSceneSetup;

// The clothing store and the house's wardrobe: the catalogues from data/roupas/ on the store, the
// rider's clothing materials, a helmet model for every helmet on the rider's head, the entrance
// volumes of the city's stores and of each house grade's wardrobe, the enter buttons, the helmet
// toggle, and the dressing room's racks (tabs, lists, buy and leave buttons, the money shown).
void InstallStore(GameSceneSetup& setup);

}  // namespace quirandel::content
