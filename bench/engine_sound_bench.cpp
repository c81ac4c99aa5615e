// Cost of the motorcycle's per-frame engine sound (mix, gear click, skid) on a ridden motorcycle,
// and of synthesizing its clips, which the first motorcycle built pays once. The "of_16ms_frame"
// counter is the share of a 60 Hz frame that one sound step takes. Each exhaust voice's three loops
// are synthesized once at start-up (per distinct loop); wearing another exhaust only swaps clips.
#include <benchmark/benchmark.h>

#include <string>

#include "bike/InputNames.h"
#include "bike/Modificacoes_Bike.h"
#include "content/GameScene.h"
#include "content/audio/EngineSoundSynth.h"
#include "content/audio/ExhaustVoiceCatalogue.h"
#include "content/bike/MotoModel.h"
#include "content/bike/MotoSoundBuilder.h"
#include "content/bike/PartCatalogue.h"
#include "engine/loop/World.h"
#include "save/CloudVariables.h"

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
    state.counters["of_16ms_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 60.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineSoundFrameOfARiddenMotorcycle);

void BM_SynthesizingTheMotorcycleClips(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(EngineSoundSynth::Clips());
}
BENCHMARK(BM_SynthesizingTheMotorcycleClips)->Unit(benchmark::kMillisecond);

std::vector<ExhaustVoice> ShippedVoices() {
    std::vector<ExhaustVoice> voices;
    ContentProblems problems;
    ExhaustVoiceCatalogue::Load(QUIRANDEL_CONTENT_DIR, voices, problems);
    return voices;
}

// The three loops of one shipped voice, made afresh (what start-up pays once per distinct voice).
void BM_SynthesizingAnExhaustVoice(benchmark::State& state) {
    const std::vector<ExhaustVoice> voices = ShippedVoices();
    const size_t i = static_cast<size_t>(state.range(0));
    if (i >= voices.size()) {
        state.SkipWithError("no such voice");
        return;
    }
    state.SetLabel(voices[i].name);
    for (auto _ : state) {
        benchmark::DoNotOptimize(EngineSoundSynth::Loop(EngineSoundSynth::kIdle, voices[i].idle));
        benchmark::DoNotOptimize(EngineSoundSynth::Loop(EngineSoundSynth::kHigh, voices[i].high));
        benchmark::DoNotOptimize(EngineSoundSynth::Loop(EngineSoundSynth::kLimiter, voices[i].limiter));
    }
}
BENCHMARK(BM_SynthesizingAnExhaustVoice)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

// A ridden motorcycle whose parts carry the shipped exhausts and their voices.
struct VoicedRide {
    VoicedRide() {
        LoadMotoModel(QUIRANDEL_CONTENT_DIR, Save::Motos::Hornet2014, model, errors);
        world.BuildScene("ride", [&](engine::Scene& s) {
            s.CreateObject("CloudVariables")->AddComponent<Save::CloudVariables>();
            BuildTestTrack(s);
            RidingRig rig = BuildRidingRig(s, model, kTestTrackStart, true);
            parts = rig.moto.root->GetComponent<Modificacoes_Bike>();
            PartCatalogue catalogue;
            ContentProblems problems;
            if (parts && LoadPartCatalogue(QUIRANDEL_CONTENT_DIR, model.moto, catalogue, problems)) {
                BuildPartCatalogue(s, rig.moto, model, catalogue, *parts);
                GiveExhaustVoices(*parts, catalogue, ShippedVoices());
            }
        });
        world.input.SetAxis(InputNames::kThrottle, 0.8f);
        for (int i = 0; i < 200; ++i) world.Frame(0.02f);
    }
    engine::World world;
    MotoModel model;
    std::string errors;
    Modificacoes_Bike* parts = nullptr;
};

void BM_EngineSoundFrameWithTheShippedExhausts(benchmark::State& state) {
    VoicedRide ride;
    if (!ride.parts) {
        state.SkipWithError("no parts component");
        return;
    }
    for (auto _ : state) {
        ride.parts->Update();
        benchmark::DoNotOptimize(ride.parts->lastGear);
    }
    state.counters["of_16ms_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 60.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineSoundFrameWithTheShippedExhausts);

// Fitting another exhaust: applying the parts state, which swaps the three loops' clips.
void BM_WearingAnotherExhaust(benchmark::State& state) {
    VoicedRide ride;
    if (!ride.parts || ride.parts->canos.size() < 2) {
        state.SkipWithError("no exhausts");
        return;
    }
    size_t k = 0;
    for (auto _ : state) {
        k = (k + 1) % ride.parts->canos.size();
        ride.parts->StrCano = ride.parts->canos[k].nomedoCano;
        ride.parts->SetarPadrao();
        benchmark::DoNotOptimize(ride.parts->audiosSources.UniversalSound->clip);
    }
}
BENCHMARK(BM_WearingAnotherExhaust)->Unit(benchmark::kMicrosecond);

}  // namespace
