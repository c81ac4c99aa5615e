// From launch to the first frame of the game scene, on a fresh data directory (through the new-rider
// screen) and on an existing save (straight to the loading screen), run the way the game runs them
// at 60 frames a second; and the cost of placing a rider body.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/GameScene.h"
#include "content/rider/RiderBodies.h"
#include "content/scenes/StartScreens.h"
#include "engine/loop/World.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/StoragePaths.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/DATA.h"
#include "game/EscolhaPersonagem.h"
#include "game/GameManager.h"
#include "game/Interface.h"
#include "save/CloudVariables.h"

namespace {

using namespace quirandel::content;
namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;

fs::path FreshDirs() {
    std::string pattern = (fs::temp_directory_path() / "quirandel-bench-XXXXXX").string();
    fs::path dir = mkdtemp(pattern.data());
    engine::StoragePaths::SetDataDirOverride(dir / "data");
    engine::StoragePaths::SetConfigDirOverride(dir / "config");
    return dir;
}

// Runs frames until the game scene has run its first frame; false when it never comes.
bool RunToGame(engine::World& w, bool createRider) {
    for (int i = 0; i < 2000; ++i) {
        const std::string& scene = w.scenes.activeSceneName();
        if (scene == kGameSceneName && GameManager::Instance) return true;
        if (createRider && scene == kNewRiderSceneName && EscolhaPersonagem::Instance &&
            EscolhaPersonagem::Instance->btn->activeSelf()) {
            EscolhaPersonagem::Instance->inputNomedoPersonagem->SetText("Piloto");
            EscolhaPersonagem::Instance->btn->GetComponent<engine::Button>()->Click();
        }
        w.Frame(kFrame);
    }
    return false;
}

void Launch(benchmark::State& state, bool existing) {
    for (auto _ : state) {
        state.PauseTiming();
        fs::path dir = FreshDirs();
        if (existing) {
            // A finished first start leaves the save and the settings behind.
            engine::World first;
            RegisterScenes(first, QUIRANDEL_CONTENT_DIR);
            RegisterStartScreens(first, QUIRANDEL_CONTENT_DIR);
            first.BuildScene(kStartSceneName,
                             [](engine::Scene& s) { BuildStartScene(s, QUIRANDEL_CONTENT_DIR); });
            if (!RunToGame(first, true)) state.SkipWithError("the first start never reached the game");
        }
        state.ResumeTiming();
        {
            engine::World w;
            RegisterScenes(w, QUIRANDEL_CONTENT_DIR);
            RegisterStartScreens(w, QUIRANDEL_CONTENT_DIR);
            w.BuildScene(kStartSceneName,
                         [](engine::Scene& s) { BuildStartScene(s, QUIRANDEL_CONTENT_DIR); });
            if (!RunToGame(w, !existing)) state.SkipWithError("the game scene was never reached");
        }
        state.PauseTiming();
        fs::remove_all(dir);
        state.ResumeTiming();
    }
}

void BM_LaunchToGameOnAFreshSave(benchmark::State& state) { Launch(state, false); }
void BM_LaunchToGameOnAnExistingSave(benchmark::State& state) { Launch(state, true); }
BENCHMARK(BM_LaunchToGameOnAFreshSave)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LaunchToGameOnAnExistingSave)->Unit(benchmark::kMillisecond)->Iterations(5);

// Replacing the worn body: the old one goes, the new one is made from its template, the helmet
// holder moves to the new head; one frame removes the old body.
void BM_PlaceRiderBody(benchmark::State& state) {
    engine::World w;
    GameManager* manager = nullptr;
    w.BuildScene("game", [&](engine::Scene& s) {
        engine::Object* sys = s.CreateObject("Sistemas");
        sys->AddComponent<Save::CloudVariables>();
        ContentProblems problems;
        sys->AddComponent<DATA>()->personagems =
            RiderBodyRegistry(LoadRiderBodies(QUIRANDEL_CONTENT_DIR, problems));
        auto* ui = sys->AddComponent<Interface>();
        engine::Object* player = s.CreateObject("Player");
        ui->componentes.player = engine::Ref<engine::Transform>(&player->transform());
        engine::Object* helmets = s.CreateObject("capacetes", &player->transform());
        manager = s.CreateObject("GameManager")->AddComponent<GameManager>();
        manager->capacetes = engine::Ref<engine::Transform>(&helmets->transform());
    });
    w.Frame(kFrame);
    int id = 0;
    for (auto _ : state) {
        manager->InstanciarPersonagem(id);
        id = 1 - id;
        w.Frame(kFrame);
    }
}
BENCHMARK(BM_PlaceRiderBody)->Unit(benchmark::kMicrosecond);

}  // namespace
