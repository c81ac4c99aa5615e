// What the floating origin and zone culling cost in the game scene with the whole city: one shift of
// every root (the transforms alone, and the two frames around it, where the physics follows every
// moved collider), and one zone check. Figures are also given as a fraction of a 16.7 ms frame.
#include <benchmark/benchmark.h>
#include "FrameShare.h"

#include <chrono>
#include <string>

#include "content/GameScene.h"
#include "engine/loop/World.h"
#include "engine/scene/Object.h"
#include "world/FloatingOrigin.h"
#include "world/OtimizacaoZonas.h"

namespace {

struct Game {
    engine::World world;
    FloatingOrigin* origin = nullptr;
    OtimizacaoZonas* zones = nullptr;
    Game() {
        std::string errors;
        world.BuildScene(quirandel::content::kGameSceneName, [&](engine::Scene& s) {
            quirandel::content::BuildGameScene(s, QUIRANDEL_CONTENT_DIR, &errors);
        });
        world.Frame(0.02f);
        origin = world.scene().FindObjectOfType<FloatingOrigin>();
        zones = world.scene().FindObjectOfType<OtimizacaoZonas>();
    }
};

// Moving every root of the scene by 150 m and back, alternately (transforms only).
void FloatingOriginShift(benchmark::State& state) {
    Game g;
    if (!g.origin) return state.SkipWithError("no floating origin in the game scene");
    float sign = 1.0f;
    FrameShare share(state, FrameShare::Unit::Percent);
    for (auto _ : state) {
        g.origin->Shift({150.0f * sign, 0.0f, 0.0f});
        sign = -sign;
    }
}
BENCHMARK(FloatingOriginShift)->Unit(benchmark::kMicrosecond);

// Two frames of the game: the motorcycle 150 m out, so the first ends with a shift (arg 1), or
// without one (arg 0). The difference is what a shift costs, the physics' re-sync included.
void FramesAroundAShift(benchmark::State& state) {
    Game g;
    if (!g.origin) return state.SkipWithError("no floating origin in the game scene");
    engine::Transform& moto = g.origin->transform();
    if (!state.range(0)) g.origin->threshold = 1e9f;
    float sign = 1.0f;
    FrameShare share(state, FrameShare::Unit::Percent);
    for (auto _ : state) {
        moto.SetPosition(moto.position() + engine::Vector3{150.0f * sign, 0.0f, 0.0f});
        g.world.Frame(1.0f / 60.0f);
        g.world.Frame(1.0f / 60.0f);
        sign = -sign;
    }
}
BENCHMARK(FramesAroundAShift)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One zone check of the city: the nearest block found and every renderer switched.
void ZoneCheck(benchmark::State& state) {
    Game g;
    if (!g.zones) return state.SkipWithError("no zone culling in the game scene");
    g.zones->IniciarVerificação();
    FrameShare share(state, FrameShare::Unit::Percent);
    for (auto _ : state) g.zones->ChecarDistancia();
}
BENCHMARK(ZoneCheck)->Unit(benchmark::kMicrosecond);

}  // namespace
