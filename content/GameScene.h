#pragma once
#include <string>

#include "content/bike/InstallBike.h"
#include "content/city/TestTrack.h"

namespace engine {
class Scene;
class World;
}  // namespace engine

namespace quirandel::content {

// Name of the scene where the game is played.
inline constexpr const char* kGameSceneName = "game";

// Registers every scene this builder knows with the world's SceneManager. `contentDir` is the root
// of the content data (the folder holding motos/, city/ ...).
void RegisterScenes(engine::World& world, const std::string& contentDir);

// Builds the game scene into `scene`: the registry, the city, the motorcycle with the rider mounted
// and the engine on, and the HUD, each subsystem through its installer. Problems with the data are
// written to `errors` (one line each) and the scene is still built as far as it can be.
void BuildGameScene(engine::Scene& scene, const std::string& contentDir, std::string* errors = nullptr);

}  // namespace quirandel::content
