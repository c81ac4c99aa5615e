#include "app/GameSession.h"
#include "app/DataLocation.h"

#include "content/GameScene.h"
#include "engine/platform/StoragePaths.h"

namespace quirandel::app {

GameSession::GameSession(const Options& opts)
    : contentDir_(opts.contentDir.empty() ? DataLocation::Default() : opts.contentDir) {
    if (opts.seed) {
        world.random.Seed(*opts.seed);
    }
    if (!opts.dataDir.empty()) engine::StoragePaths::SetDataDirOverride(opts.dataDir);
    if (!opts.configDir.empty()) engine::StoragePaths::SetConfigDirOverride(opts.configDir);
}

std::string GameSession::Load() {
    content::RegisterScenes(world, contentDir_);
    std::string errors;
    world.BuildScene(content::kGameSceneName,
                     [&](engine::Scene& s) { content::BuildGameScene(s, contentDir_, &errors); });
    return errors;
}

}  // namespace quirandel::app
