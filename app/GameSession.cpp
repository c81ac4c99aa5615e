#include "app/GameSession.h"

#include "content/GameScene.h"
#include "content/scenes/StartScreens.h"
#include "engine/platform/StoragePaths.h"

namespace quirandel::app {

GameSession::GameSession(const Options& opts)
    : contentDir_(opts.contentDir.empty() ? std::string(QUIRANDEL_CONTENT_DIR) : opts.contentDir) {
    if (opts.seed) {
        world.random.Seed(*opts.seed);
    }
    if (!opts.dataDir.empty()) engine::StoragePaths::SetDataDirOverride(opts.dataDir);
    if (!opts.configDir.empty()) engine::StoragePaths::SetConfigDirOverride(opts.configDir);
}

std::string GameSession::LoadStartScreen() {
    content::RegisterScenes(world, contentDir_);
    content::RegisterStartScreens(world, contentDir_);
    std::string errors;
    world.BuildScene(content::kStartSceneName, [&](engine::Scene& s) { content::BuildStartScene(s, contentDir_, &errors); });
    return errors;
}

std::string GameSession::Load() {
    content::RegisterScenes(world, contentDir_);
    content::RegisterStartScreens(world, contentDir_);
    std::string errors;
    world.BuildScene(content::kGameSceneName,
                     [&](engine::Scene& s) { content::BuildGameScene(s, contentDir_, &errors); });
    return errors;
}

}  // namespace quirandel::app
