// One GameManager.Save in the shipped city, from gathering the live state to the file on disk
// (replaced atomically and synced). background:0 writes before Save returns; background:1 is what
// the game's frame pays when the file is written on the save writer's thread, as the game does. "of_frame" is
// the share of a 16.7 ms frame one save takes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "content/GameScene.h"
#include "engine/loop/World.h"
#include "engine/platform/SettingsStore.h"
#include "game/GameManager.h"
#include "save/CloudSaveScript.h"
#include "save/CloudVariables.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

void BM_GameManagerSave(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "quirandel-bench-XXXXXX").string();
    const std::filesystem::path dir = mkdtemp(pattern.data());
    {
        engine::SettingsStore settings(dir / "settings.json");
        settings.SetInt(Save::CloudSaveScript::kIsFirstTime, 0);
        engine::World world;
        Save::CloudSaveScript* driver = nullptr;
        world.BuildScene(quirandel::content::kGameSceneName, [&](engine::Scene& s) {
            engine::Object* holder = s.CreateObject("Save");
            holder->AddComponent<Save::CloudVariables>();
            driver = holder->AddComponent<Save::CloudSaveScript>();
            driver->settings = &settings;
            driver->saveFile = dir / "Quirandel.json";
            driver->writeInBackground = state.range(0) != 0;
            quirandel::content::BuildGameScene(s, QUIRANDEL_CONTENT_DIR);
        });
        world.Frame(1.0f / 60.0f);
        GameManager* manager = GameManager::Instance;
        if (!manager) {
            state.SkipWithError("no game manager in the game scene");
        } else {
            for (auto _ : state) {
                if (!manager->Save()) state.SkipWithError("the save failed");
            }
        }
    }
    state.counters["of_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrameSeconds,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GameManagerSave)
    ->ArgName("background")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
