// Cost of the riding dynamics' physics step, and of a whole fixed step (logic, wheels, Bullet
// substep, triggers) with one ridden motorcycle on the test track. The "of_20ms_step" counter is
// the share of the 20 ms fixed step that one step takes.
#include <benchmark/benchmark.h>

#include <string>

#include "bike/BikeController.h"
#include "bike/InputNames.h"
#include "content/GameScene.h"
#include "content/bike/MotoModel.h"
#include "engine/loop/World.h"

namespace {

using namespace quirandel::content;

struct Ride {
    engine::World world;
    RidingRig rig;
    explicit Ride(Save::Motos moto) {
        MotoModel model;
        std::string errors;
        LoadMotoModel(QUIRANDEL_CONTENT_DIR, moto, model, errors);
        world.BuildScene("ride", [&](engine::Scene& s) {
            BuildTestTrack(s);
            rig = BuildRidingRig(s, model, kTestTrackStart, true);
        });
        // A steady circle, so the motorcycle stays on the track however long the run.
        world.input.SetAxis(InputNames::kThrottle, 0.35f);
        world.input.SetAxis(InputNames::kSteerArrows, 0.3f);
        for (int i = 0; i < 300; ++i) world.Frame(0.02f);
    }
};

void ShareOfStep(benchmark::State& state) {
    state.counters["of_20ms_step"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 0.02,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RidingDynamicsStep(benchmark::State& state) {
    Ride ride(static_cast<Save::Motos>(state.range(0)));
    BikeController* bike = ride.rig.moto.controller;
    for (auto _ : state) {
        bike->FixedUpdate();
        benchmark::DoNotOptimize(bike->bikeSpeed);
    }
    ShareOfStep(state);
}
BENCHMARK(BM_RidingDynamicsStep)
    ->Arg(static_cast<int>(Save::Motos::Fan125))
    ->Arg(static_cast<int>(Save::Motos::Hornet2014));

void BM_WholeFixedStepWithOneRiddenMotorcycle(benchmark::State& state) {
    Ride ride(static_cast<Save::Motos>(state.range(0)));
    for (auto _ : state) ride.world.Frame(0.02f);
    ShareOfStep(state);
}
BENCHMARK(BM_WholeFixedStepWithOneRiddenMotorcycle)
    ->Arg(static_cast<int>(Save::Motos::Fan125))
    ->Arg(static_cast<int>(Save::Motos::Hornet2014));

}  // namespace
