#pragma once

namespace quirandel::content {

struct GameSceneSetup;

// Installs the world the rider plays in: the city read from <contentDir>/city/ (or the flat test
// track where there is none) and the sun. The city builder fills the registry's GPS destinations
// and points; the motorcycle in use is to stand in the house's garage (`setup.motoSpawn`).
void InstallCity(GameSceneSetup& setup);

}  // namespace quirandel::content
