#pragma once

class FollowCamera;

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace quirandel::content {

struct GameSceneSetup;

// The camera rig on its own, following `target` (null: the motorcycle in play). For scenes built
// without the installers (the riding bench, picture tests).
FollowCamera* BuildRiderCamera(engine::Scene& scene, engine::Transform* target);

// Installs the scene's camera rig (tag "MainCamera"): a Camera moved by a FollowCamera behind the
// motorcycle of `setup.bike` (or whichever is in play). The front end draws what it sees.
void InstallRiderCamera(GameSceneSetup& setup);

}  // namespace quirandel::content
