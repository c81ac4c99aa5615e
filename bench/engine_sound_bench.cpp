// Cost of the motorcycle's per-frame engine sound (mix, gear click, skid) on a ridden motorcycle,
// and of synthesizing its clips, which the first motorcycle built pays once. The "of_16ms_frame"
// counter is the share of a 60 Hz frame that one sound step takes.
#include <benchmark/benchmark.h>

#include <string>

#include "bike/InputNames.h"
#include "bike/Modificacoes_Bike.h"
#include "content/GameScene.h"
#include "content/audio/EngineSoundSynth.h"
#include "content/bike/MotoModel.h"
#include "engine/loop/World.h"

namespace {

using namespace quirandel::content;

void BM_EngineSoundFrameOfARiddenMotorcycle(benchmark::State& state) {
    engine::World world;
    MotoModel model;
    std::string errors;
    LoadMotoModel(QUIRANDEL_CONTENT_DIR, Save::Motos::Fan125, model, errors);
    world.BuildScene("ride", [&](engine::Scene& s) {
        BuildTestTrack(s);
        BuildRidingRig(s, model, kTestTrackStart, true);
    });
    world.input.SetAxis(InputNames::kThrottle, 0.5f);
    for (int i = 0; i < 200; ++i) world.Frame(0.02f);
    Modificacoes_Bike* sound = Modificacoes_Bike::Instance;
    for (auto _ : state) {
        sound->Update();
        benchmark::DoNotOptimize(sound->lastGear);
    }
    state.counters["of_16ms_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) / 60.0,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineSoundFrameOfARiddenMotorcycle);

void BM_SynthesizingTheMotorcycleClips(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(EngineSoundSynth::Clips());
}
BENCHMARK(BM_SynthesizingTheMotorcycleClips)->Unit(benchmark::kMillisecond);

}  // namespace
