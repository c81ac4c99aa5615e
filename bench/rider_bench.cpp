// Cost of the rider's parts in the game scene of the default city, as shares of the 20 ms fixed
// step ("of_20ms_step"): the walking character's physics step (input, ground ray, turn, animator
// parameters), the seated pose's inverse kinematics (bones posed, the lean, hands and feet solved),
// and a whole frame of one fixed step with the rider lying as a ragdoll against the same frame
// with him standing.
#include <benchmark/benchmark.h>

#include <string>

#include "bike/BikeComponents.h"
#include "bike/BikeController.h"
#include "content/GameScene.h"
#include "engine/animation/Animator.h"
#include "engine/loop/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "rider/DriveVehicle.h"
#include "rider/ThirdPersonUserControl.h"

namespace {

struct Game {
    engine::World world;
    Game() {
        quirandel::content::RegisterScenes(world, QUIRANDEL_CONTENT_DIR);
        std::string errors;
        world.BuildScene("game", [&](engine::Scene& s) {
            quirandel::content::BuildGameScene(s, QUIRANDEL_CONTENT_DIR, &errors);
        });
        for (int i = 0; i < 10; ++i) world.Frame(0.02f);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(0.02f);
    }
};

void ShareOfStep(benchmark::State& state) {
    state.counters["of_20ms_step"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 0.02,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_WalkingCharacterStep(benchmark::State& state) {
    Game g;
    g.world.input.SetAxis("Vertical", 1.0f);
    g.world.input.SetAxis("Horizontal", 0.3f);
    g.Frames(20);
    auto* control = DriveVehicle::Instance->gameObject().GetComponent<ThirdPersonUserControl>();
    for (auto _ : state) {
        control->FixedUpdate();
        benchmark::DoNotOptimize(control->m_Move);
    }
    ShareOfStep(state);
}
BENCHMARK(BM_WalkingCharacterStep);

void BM_SeatedPoseIK(benchmark::State& state) {
    Game g;
    DriveVehicle* dv = DriveVehicle::Instance;
    dv->MountImmediately(*BikeComponents::Instance);
    dv->IKPoints.bikerLeanAngle = 0.6f;
    g.Frames(5);
    engine::Animator* a = dv->RiderAnimator();
    for (auto _ : state) {
        a->PoseBones();
        a->BeginIKPass();
        dv->OnAnimatorIK(0);
        a->SolveIK();
    }
    ShareOfStep(state);
}
BENCHMARK(BM_SeatedPoseIK);

// range(0): 1 the rider lies as a ragdoll (thrown a second before), 0 he stands.
void BM_FrameWithRagdoll(benchmark::State& state) {
    Game g;
    DriveVehicle* dv = DriveVehicle::Instance;
    if (state.range(0)) {
        dv->MountImmediately(*BikeComponents::Instance);
        g.Frames(5);
        dv->ThrowAsRagdoll();
        g.Frames(50);
    }
    for (auto _ : state) g.world.Frame(0.02f);
    ShareOfStep(state);
}
BENCHMARK(BM_FrameWithRagdoll)->Arg(0)->Arg(1);

// The body falling: each iteration throws him again from the seat and runs the first step.
void BM_RagdollFallingStep(benchmark::State& state) {
    Game g;
    DriveVehicle* dv = DriveVehicle::Instance;
    BikeComponents* parts = BikeComponents::Instance;
    for (auto _ : state) {
        state.PauseTiming();
        dv->RestoreOnFootAt(parts->handleTriggerDireito->position(), 0.0f);
        dv->MountImmediately(*parts);
        g.Frames(2);
        dv->ThrowAsRagdoll();
        state.ResumeTiming();
        g.world.Frame(0.02f);
    }
    ShareOfStep(state);
}
BENCHMARK(BM_RagdollFallingStep);

}  // namespace
