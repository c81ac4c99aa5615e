#include "content/GameScene.h"

#include "engine/loop/World.h"

namespace quirandel::content {

void RegisterScenes(engine::World& world, const std::string& contentDir) {
    world.scenes.Register(kGameSceneName, [contentDir](engine::Scene& s) { BuildGameScene(s, contentDir); });
}

void BuildGameScene(engine::Scene& scene, const std::string& contentDir, std::string* errors) {
    BuildTestTrack(scene);
}

engine::Object* BuildTestTrack(engine::Scene& scene, float halfSize) {
    engine::Object* track = scene.CreateObject("TestTrack");
    track->tag = "Asfalto";
    return track;
}

}  // namespace quirandel::content
