#pragma once
namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace quirandel::content {

struct GameSceneSetup;

// The object holding the scene-wide managers: the registry (Interface) and the message popup.
engine::Object* BuildGameSystems(engine::Scene& scene);

// Installs the registry and the message popup; every later installer writes its records into
// `setup.ui`.
void InstallGameSystems(GameSceneSetup& setup);

}  // namespace quirandel::content
