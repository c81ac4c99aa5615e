#pragma once
#include <string>

#include "content/GameScene.h"

namespace quirandel::content {

struct GameSceneSetup;

// Adds the game manager to the game scene: the rider bodies' registry when the start screen did not
// bring one, the walking rider that wears the chosen body (hidden while he rides), the motorcycle's
// parts catalogue, the place forwarders, and the phone button, minimap switch and saving notice.
void InstallGameManager(engine::Scene& scene, const std::string& contentDir, RidingRig& rig,
                        const MotoModel& model, std::string* errors);
// The same in the game scene, once the motorcycle's installer has run.
void InstallGameManager(GameSceneSetup& setup);

}  // namespace quirandel::content
