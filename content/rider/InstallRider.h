#pragma once

namespace engine {
class Object;
class Scene;
class Transform;
}  // namespace engine

class Interface;
class keyboardControls;

namespace quirandel::content {

struct GameSceneSetup;
struct MotoObjects;
struct MotoModel;

// Makes the walking rider `player` (an object holding an Animator) a person: the capsule body and
// its walking character and input, the mounting component with the camera rig's views, the
// interaction collider, the footsteps. `cameraRig` is the rig BuildRiderCamera made, or null.
void BuildWalkingRider(engine::Scene& s, engine::Object& player, engine::Transform* cameraRig);

// The walking controls of the HUD (under `controles.controlePlayer`): the get-on button, the
// camera button and the selfie switch, the selfie panel and camera.
void BuildWalkingHud(engine::Scene& s, Interface& ui, keyboardControls& buttons, engine::Object& player);

// Installs the rider: the motorcycle's mounting points and fall watch, the walking rider on foot
// beside it, his controls. Runs after the game manager's installer, which made the rider object.
void InstallRider(GameSceneSetup& setup);

}  // namespace quirandel::content
