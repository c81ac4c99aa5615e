// Costs of the runtime's per-frame work on scenes of game size.
#include <benchmark/benchmark.h>

#include "engine/animation/Animator.h"
#include "engine/loop/World.h"

using namespace engine;

namespace {

struct Spinner : Component {
    float angle = 0.0f;
    void Update() override { angle += world().time.deltaTime(); }
    void FixedUpdate() override { angle *= 0.999f; }
};

// One frame (one fixed step, the update, scheduler, animation and late passes) over 10 000 objects,
// each with one behaviour, a tenth of them children of another.
void BM_FrameOf10000Objects(benchmark::State& state) {
    World world;
    world.BuildScene("bench", [](Scene& s) {
        Object* previous = nullptr;
        for (int i = 0; i < 10000; ++i) {
            // Appended rather than "o" + ...: g++ 12 at -O3 warns falsely (-Wrestrict) on the latter.
            std::string name = "o";
            name += std::to_string(i);
            Object* o = s.CreateObject(name, i % 10 == 0 && previous ? &previous->transform() : nullptr);
            o->AddComponent<Spinner>();
            previous = o;
        }
    });
    world.Frame(0.02f);
    for (auto _ : state) world.Frame(0.02f);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameOf10000Objects)->Unit(benchmark::kMicrosecond);

// One scheduler pass with 10 000 delayed calls pending and none due yet.
void BM_SchedulerPassWith10000PendingTimers(benchmark::State& state) {
    World world;
    world.BuildScene("bench", nullptr);
    auto* owner = world.CreateObject("owner")->AddComponent<Spinner>();
    for (int i = 0; i < 10000; ++i) owner->Invoke([] {}, 1000.0f + static_cast<float>(i));
    for (auto _ : state) world.scheduler.RunDue();
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_SchedulerPassWith10000PendingTimers)->Unit(benchmark::kMicrosecond);

// One scheduler pass in which 10 000 delayed calls all fall due.
void BM_SchedulerPassWith10000DueTimers(benchmark::State& state) {
    World world;
    world.BuildScene("bench", nullptr);
    auto* owner = world.CreateObject("owner")->AddComponent<Spinner>();
    int calls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 10000; ++i) owner->Invoke([&calls] { ++calls; }, 0.0f);
        state.ResumeTiming();
        world.scheduler.RunDue();
    }
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_SchedulerPassWith10000DueTimers)->Unit(benchmark::kMicrosecond);

// The animation pass over 1 000 animated riders with walk controllers.
void BM_AnimationPassOf1000Animators(benchmark::State& state) {
    auto controller = std::make_shared<AnimatorController>();
    AnimatorController::Layer layer;
    AnimatorController::State walk;
    walk.name = "Grounded";
    walk.motion = {0.0f, 1.0f, true, AnimatorController::Pose::Walk, {0, 0, 1.5f}, 0.0f};
    layer.states.push_back(walk);
    controller->layers.push_back(layer);
    World world;
    world.BuildScene("bench", [&](Scene& s) {
        for (int i = 0; i < 1000; ++i) {
            Object* o = s.CreateObject("rider");
            Transform* hips = &s.CreateObject("Hips", &o->transform())->transform();
            for (const char* leg : {"LeftUpperLeg", "RightUpperLeg"}) {
                Transform* upper = &s.CreateObject(leg, hips)->transform();
                upper->SetLocalPosition({0, -0.1f, 0});
            }
            auto* a = o->AddComponent<Animator>();
            a->SetController(controller);
            a->SetAvatar(Avatar::Humanoid("rider"));
            a->applyRootMotion = true;
        }
    });
    world.Frame(0.02f);
    for (auto _ : state) world.Frame(0.02f);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_AnimationPassOf1000Animators)->Unit(benchmark::kMicrosecond);

}  // namespace
