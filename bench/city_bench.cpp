// What the city costs: reading and checking it, laying its graph, building it, and what its static
// geometry adds to every physics step (a world frame of one fixed step, with and without the city).
#include <benchmark/benchmark.h>

#include "content/city/CityBuilder.h"
#include "content/city/CityCheck.h"
#include "content/city/WaypointGenerator.h"
#include "engine/loop/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace quirandel::content;

const CityData& Shipped() {
    static const CityData data = LoadCityData(QUIRANDEL_CONTENT_DIR, nullptr);
    return data;
}

void LoadCity(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(LoadCityData(QUIRANDEL_CONTENT_DIR, nullptr));
}
BENCHMARK(LoadCity)->Unit(benchmark::kMillisecond);

void CheckCity(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(CityCheck::Check(Shipped()));
}
BENCHMARK(CheckCity)->Unit(benchmark::kMillisecond);

void GenerateWaypoints(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(WaypointGenerator::Generate(Shipped().layout));
}
BENCHMARK(GenerateWaypoints)->Unit(benchmark::kMillisecond);

void BuildShippedCity(benchmark::State& state) {
    for (auto _ : state) {
        engine::World world;
        world.BuildScene("Cidade", [](engine::Scene& s) { BuildCity(s, Shipped()); });
        world.Frame(0.02f);  // registers the colliders with physics
    }
}
BENCHMARK(BuildShippedCity)->Unit(benchmark::kMillisecond);

// Twenty boxes falling and resting on the ground, with the whole city around them (arg 1) or on a
// lone slab (arg 0): the difference is what the city's static geometry costs per step.
void PhysicsStepWithCity(benchmark::State& state) {
    engine::World world;
    world.BuildScene("Cidade", [&](engine::Scene& s) {
        if (state.range(0)) {
            BuildCity(s, Shipped());
        } else {
            engine::Object* slab = s.CreateObject("Chao");
            slab->AddComponent<engine::BoxCollider>(engine::Vector3{3000, 1, 3000},
                                                    engine::Vector3{0, -0.5f, 0});
        }
        for (int i = 0; i < 20; ++i) {
            engine::Object* box = s.CreateObject("Caixa");
            box->transform().SetPosition(
                {static_cast<float>(i % 5) * 3.0f, 2.0f + static_cast<float>(i / 5) * 2.0f, -8.0f});
            box->AddComponent<engine::BoxCollider>();
            box->AddComponent<engine::Rigidbody>();
        }
    });
    for (int i = 0; i < 50; ++i) world.Frame(0.02f);
    for (auto _ : state) world.Frame(0.02f);
}
BENCHMARK(PhysicsStepWithCity)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
