#pragma once

class FollowCamera;

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace quirandel::content {

struct GameSceneSetup;

// The camera rig on its own, following `target` (null: the motorcycle in play). For scenes built
// without the installers (the riding bench, picture tests). The rig "CameraRig" carries the follow
// view (on), the orbiting view and the head look (both off); under it the pivot "Pivot" holds the
// third-person camera "CameraTerceiraPessoa" (tag "MainCamera"), and "lookPoint" is the head's
// look target.
FollowCamera* BuildRiderCamera(engine::Scene& scene, engine::Transform* target);

// Installs the scene's camera rig behind the motorcycle of `setup.bike` (or whichever is in play)
// and leaves it in `setup.cameraRig`. The front end draws what the current camera sees.
void InstallRiderCamera(GameSceneSetup& setup);

}  // namespace quirandel::content
