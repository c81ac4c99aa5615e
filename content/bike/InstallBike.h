#pragma once
#include "content/bike/MotoModel.h"
#include "content/bike/RidingRig.h"
#include "engine/math/Vector3.h"

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace quirandel::content {

struct GameSceneSetup;

// The riding core on its own: the game systems (registry and popup), the input hub and its reader,
// and one motorcycle of `model` at `position`. Used by the riding bench and the tests.
RidingRig BuildRidingRig(engine::Scene& scene, const MotoModel& model, engine::Vector3 position,
                         bool mounted);

// Installs the motorcycle in use (the saved model, read from <contentDir>/motos/) at
// `setup.motoSpawn`, with the input hub, its reader and the HUD's riding switches on the game
// systems, the rider mounted and the engine on. A model that cannot be read is reported and leaves
// `setup.bike` empty.
void InstallBike(GameSceneSetup& setup);

}  // namespace quirandel::content
