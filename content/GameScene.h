#pragma once
#include <string>

#include "content/bike/MotoBuilder.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class ControlHub;
class Interface;
class keyboardControls;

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

// The riding core of a scene: the registry with the message popup, the input hub and its reader,
// and one motorcycle of `model` at `position`. Mounted means a rider sits on it with the engine on.
// Used by the game scene, the riding bench and the tests.
struct RidingRig {
    Interface* ui = nullptr;
    ControlHub* hub = nullptr;
    keyboardControls* reader = nullptr;
    MotoObjects moto;
    // The figure drawn on the motorcycle while mounted (null when not); hide it when the rider gets off.
    engine::Object* riderFigure = nullptr;
};
RidingRig BuildRidingRig(engine::Scene& scene, const MotoModel& model, engine::Vector3 position, bool mounted);

}  // namespace quirandel::content
