#pragma once
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Object;
class Scene;
class World;
}  // namespace engine

namespace quirandel::content {

// Name of the scene where the game is played.
inline constexpr const char* kGameSceneName = "game";

// Registers every scene this builder knows with the world's SceneManager. `contentDir` is the root
// of the content data (the folder holding motos/, city/ ...).
void RegisterScenes(engine::World& world, const std::string& contentDir);

// Builds the game scene into `scene`: the registry, the HUD, the riding hub and the motorcycle,
// with the rider mounted and the engine on. Problems with the data are written to `errors` (one
// line each) and the scene is still built as far as it can be.
void BuildGameScene(engine::Scene& scene, const std::string& contentDir, std::string* errors = nullptr);

// A flat asphalt plane (tag "Asfalto") with a collider, centred on the origin, its top at y = 0.
engine::Object* BuildTestTrack(engine::Scene& scene, float halfSize = 1000.0f);

// Where the motorcycle stands on the test track.
inline constexpr engine::Vector3 kTestTrackStart{0.0f, 0.0f, -900.0f};

}  // namespace quirandel::content
