/*
 * Binds three scene names to builder callbacks; the start screen's callback keeps its own copy of
 * contentDir, so the caller's string need not outlive the registration.
 */
#include "content/scenes/StartScreens.h"

#include "engine/loop/World.h"

namespace quirandel::content {

void RegisterStartScreens(engine::World& world, const std::string& contentDir) {
    world.scenes.Register(kStartSceneName,
                          [contentDir](engine::Scene& s) { BuildStartScene(s, contentDir); });
    world.scenes.Register(kNewRiderSceneName, [](engine::Scene& s) { BuildNewRiderScene(s); });
    world.scenes.Register(kLoadingSceneName, [](engine::Scene& s) { BuildLoadingScene(s); });
}

}  // namespace quirandel::content
