// What the sky and the lamps cost a frame in the game scene with the whole city: one step of the
// clock and sky (hour, sun, ambient, clouds, stars, sky colours, street lamps' glow, time text) by
// day, by night and across dusk, where the lamps switch; one switch of every street lamp's pool of
// light; one step of the motorcycle's lamps with the hazard blinking; and a whole game frame to set
// them against. `frame_share` is the wall time of one iteration as a fraction of a 16.7 ms frame.
#include <benchmark/benchmark.h>
#include "FrameShare.h"

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "bike/Luzes.h"
#include "content/city/CityBuilder.h"
#include "engine/render/Light.h"
#include "engine/scene/Object.h"
#include "save/CloudVariables.h"
#include "world/DayNightController.h"

namespace {

namespace fs = std::filesystem;
using quirandel::app::GameSession;

constexpr float kDt = 1.0f / 60.0f;

// The game scene as a player enters it, with saves and settings in a scratch directory. Built once
// and shared by every case: the city takes seconds to build.
struct Game {
    fs::path dir;
    std::unique_ptr<GameSession> session;
    DayNightController* sky = nullptr;
    Luzes* lamps = nullptr;
    std::vector<engine::Light*> pools;  // the street lamps' lights

    Game() {
        std::string pattern = (fs::temp_directory_path() / "quirandel-bench-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        quirandel::app::Options opts;
        opts.headless = true;
        opts.contentDir = QUIRANDEL_CONTENT_DIR;
        opts.dataDir = (dir / "data").string();
        opts.configDir = (dir / "config").string();
        session = std::make_unique<GameSession>(opts);
        session->Start(GameSession::kStartInGame);
        for (int i = 0; i < 30; ++i) session->world.Frame(kDt);
        sky = DayNightController::Instance;
        lamps = Luzes::Instance;
        for (engine::Light* l : session->world.ComponentsOfType<engine::Light>())
            if (l->gameObject().name == quirandel::content::kStreetLampLight) pools.push_back(l);
    }
    ~Game() {
        session.reset();
        fs::remove_all(dir);
    }
    static Game& Get() {
        static Game game;
        return game;
    }
    Save::DadosGame* Clock() const {
        auto* cv = Save::CloudVariables::Instance;
        return cv ? &cv->dadosSaves.dadosGame : nullptr;
    }
};

// One step of the clock and sky at the game's day speed, from 10 h (arg 10) or 22 h (arg 22): by
// night the stars twinkle.
void SkyStep(benchmark::State& state) {
    Game& g = Game::Get();
    Save::DadosGame* clock = g.Clock();
    if (!g.sky || !clock) return state.SkipWithError("no clock or no save record in the game scene");
    const float hour = static_cast<float>(state.range(0));
    FrameShare share(state);
    for (auto _ : state) {
        clock->HoraAtual = hour;  // held there, however many iterations run
        g.sky->Step(*clock, kDt);
    }
}
BENCHMARK(SkyStep)->Arg(10)->Arg(22)->Unit(benchmark::kMicrosecond);

// The hour alternates either side of 18 h, so the street lamps' glow switches on every step.
void SkyStepAcrossDusk(benchmark::State& state) {
    Game& g = Game::Get();
    Save::DadosGame* clock = g.Clock();
    if (!g.sky || !clock) return state.SkipWithError("no clock or no save record in the game scene");
    bool night = false;
    FrameShare share(state);
    for (auto _ : state) {
        clock->HoraAtual = night ? 18.01f : 17.99f;
        g.sky->Step(*clock, kDt);
        night = !night;
    }
}
BENCHMARK(SkyStepAcrossDusk)->Unit(benchmark::kMicrosecond);

// Every street lamp's light switched on, then off (one iteration is both switches).
void StreetLampPoolsSwitch(benchmark::State& state) {
    Game& g = Game::Get();
    if (g.pools.empty()) return state.SkipWithError("no street lamp lights in the game scene");
    FrameShare share(state);
    for (auto _ : state)
        for (bool on : {true, false})
            for (engine::Light* l : g.pools) l->SetEnabled(on);
    state.counters["lights"] = static_cast<double>(g.pools.size());
}
BENCHMARK(StreetLampPoolsSwitch)->Unit(benchmark::kMicrosecond);

// One physics step of the motorcycle's lamps with the headlight on and the hazard blinking.
void MotoLampsStep(benchmark::State& state) {
    Game& g = Game::Get();
    if (!g.lamps) return state.SkipWithError("no motorcycle lamps in the game scene");
    g.lamps->LigarAlerta(true);
    FrameShare share(state);
    for (auto _ : state) g.lamps->FixedUpdate();
    g.lamps->LigarAlerta(false);
}
BENCHMARK(MotoLampsStep)->Unit(benchmark::kMicrosecond);

// A whole frame of the game scene (logic and physics, nothing drawn): the measure for the above.
void GameFrame(benchmark::State& state) {
    Game& g = Game::Get();
    FrameShare share(state);
    for (auto _ : state) g.session->world.Frame(kDt);
}
BENCHMARK(GameFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
