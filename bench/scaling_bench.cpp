// Costs that should grow with what moves, not with the size of the world, side by side:
//  - one ray cast among N static colliders while one body moves every step;
//  - one physics step with 1 000 boxes at rest (asleep) and the same boxes kept awake;
//  - one physics step with N triggers that have nothing near them;
//  - one frame of N static objects, each with a collider and a renderer;
//  - the draw list of N static objects: the first one of 16 000 new meshes, and every later one.
// Goals on the reference machine: the ray under 3 us at 10 000 colliders, sleeping boxes under
// 50 us a step, 1 000 idle triggers under 20 us a step, 30 000 static objects under 0.3 ms a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "app/DrawListBuilder.h"
#include "engine/loop/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace {

// N unit boxes on a square grid 3 m apart, at rest on nothing (static geometry).
void AddStaticGrid(World& w, int n, bool withRenderer) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    Object* root = w.CreateObject("grid");
    std::shared_ptr<Mesh> box = withRenderer ? Mesh::Primitive(PrimitiveType::Box) : nullptr;
    for (int i = 0; i < n; ++i) {
        Object* o = w.CreateObject("box", &root->transform());
        o->transform().SetLocalPosition(
            {3.0f * static_cast<float>(i % side), 0.5f, 3.0f * static_cast<float>(i / side)});
        o->AddComponent<BoxCollider>(Vector3{1, 1, 1});
        if (withRenderer) o->AddComponent<MeshRenderer>()->mesh = box;
    }
}

// A falling body away from the grid, so something moves every step.
Rigidbody* AddMovingBody(World& w) {
    Object* o = w.CreateObject("mover");
    o->transform().SetPosition({-50, 1000, -50});
    o->AddComponent<BoxCollider>(Vector3{1, 1, 1});
    Rigidbody* rb = o->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetSleepThreshold(std::numeric_limits<float>::max());
    return rb;
}

void BM_RaycastWithOneBodyMoving(benchmark::State& state) {
    World w;
    w.BuildScene("rays", [&](Scene&) {});
    AddStaticGrid(w, static_cast<int>(state.range(0)), false);
    Rigidbody* mover = AddMovingBody(w);
    for (int i = 0; i < 5; ++i) w.Frame(Time::kFixedStep);
    PhysicsWorld& physics = w.System<PhysicsWorld>();
    // Along the first row of boxes, hitting one about every third ray.
    const float row = 3.0f * std::ceil(std::sqrt(static_cast<float>(state.range(0))));
    float x = 0;
    int hits = 0;
    for (auto _ : state) {
        x = std::fmod(x + 0.37f, row);
        mover->transform().SetPosition({-50 + x, 1000, -50});
        RaycastHit hit;
        hits += physics.Raycast({x, 10, 0}, Vector3::down(), 20, hit) ? 1 : 0;
    }
    state.counters["hit_share"] =
        static_cast<double>(hits) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}

void BM_StepBoxes(benchmark::State& state, bool asleep) {
    World w;
    w.BuildScene("boxes", [&](Scene&) {});
    Object* ground = w.CreateObject("ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>(Vector3{400, 1, 400});
    for (int i = 0; i < 1000; ++i) {
        Object* o = w.CreateObject("box");
        o->transform().SetPosition(
            {4.0f * static_cast<float>(i % 32) - 64, 0.5f, 4.0f * static_cast<float>(i / 32) - 64});
        o->AddComponent<BoxCollider>(Vector3{1, 1, 1});
        Rigidbody* rb = o->AddComponent<Rigidbody>();
        if (!asleep) rb->SetSleepThreshold(std::numeric_limits<float>::max());
    }
    for (int i = 0; i < 200; ++i) w.Frame(Time::kFixedStep);  // settled and, if allowed, asleep
    PhysicsWorld& physics = w.System<PhysicsWorld>();
    for (auto _ : state) physics.FixedStep(Time::kFixedStep);
}
void BM_Step1000SleepingBoxes(benchmark::State& state) { BM_StepBoxes(state, true); }
void BM_Step1000AwakeBoxes(benchmark::State& state) { BM_StepBoxes(state, false); }

void BM_StepWithIdleTriggers(benchmark::State& state) {
    World w;
    w.BuildScene("triggers", [&](Scene&) {});
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        Object* o = w.CreateObject("trigger");
        o->transform().SetPosition(
            {10.0f * static_cast<float>(i % 40), 1, 10.0f * static_cast<float>(i / 40)});
        o->AddComponent<BoxCollider>(Vector3{2, 2, 2})->SetTrigger(true);
    }
    AddMovingBody(w);
    for (int i = 0; i < 5; ++i) w.Frame(Time::kFixedStep);
    PhysicsWorld& physics = w.System<PhysicsWorld>();
    for (auto _ : state) physics.FixedStep(Time::kFixedStep);
}

void BM_FrameOfStaticObjects(benchmark::State& state) {
    World w;
    w.BuildScene("static", [&](Scene&) {});
    AddStaticGrid(w, static_cast<int>(state.range(0)), true);
    for (int i = 0; i < 5; ++i) w.Frame(1.0f / 60.0f);
    for (auto _ : state) w.Frame(1.0f / 60.0f);
}

// The camera above the middle of the grid looking down, so about half of it is in view.
quirandel::app::CameraPose OverGrid(int n) {
    const float middle = 1.5f * std::ceil(std::sqrt(static_cast<float>(n)));
    quirandel::app::CameraPose pose;
    pose.position = {middle, 150, middle};
    pose.rotation = Quaternion::Euler({90, 0, 0});
    return pose;
}

void BM_DrawListOfStaticObjects(benchmark::State& state) {
    World w;
    w.BuildScene("static", [&](Scene&) {});
    const int n = static_cast<int>(state.range(0));
    AddStaticGrid(w, n, true);
    quirandel::app::DrawList list;
    const auto pose = OverGrid(n);
    quirandel::app::DrawListBuilder::Build(w, pose, 16.0f / 9.0f, list);
    for (auto _ : state) quirandel::app::DrawListBuilder::Build(w, pose, 16.0f / 9.0f, list);
    state.counters["items"] = static_cast<double>(list.items.size());
}

void BM_FirstDrawListOf16000NewMeshes(benchmark::State& state) {
    constexpr int kMeshes = 16000;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<World>();
        w->BuildScene("meshes", [&](Scene&) {});
        for (int i = 0; i < kMeshes; ++i) {
            Object* o = w->CreateObject("mesh");
            o->transform().SetPosition(
                {3.0f * static_cast<float>(i % 127), 0, 3.0f * static_cast<float>(i / 127)});
            auto mesh = Mesh::Custom("tile");
            mesh->AddVertex({0, 0, 0});
            mesh->AddVertex({1, 0, 0});
            mesh->AddVertex({0, 0, 1});
            mesh->AddTriangle(0, 1, 2);
            o->AddComponent<MeshRenderer>()->mesh = mesh;
        }
        quirandel::app::DrawList list;
        const auto pose = OverGrid(kMeshes);
        state.ResumeTiming();
        quirandel::app::DrawListBuilder::Build(*w, pose, 16.0f / 9.0f, list);
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_RaycastWithOneBodyMoving)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Step1000SleepingBoxes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Step1000AwakeBoxes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepWithIdleTriggers)->Arg(0)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameOfStaticObjects)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawListOfStaticObjects)->Arg(30000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstDrawListOf16000NewMeshes)->Iterations(3)->Unit(benchmark::kMillisecond);
