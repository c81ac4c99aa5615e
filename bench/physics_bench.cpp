// Cost of one physics step: one two-wheeler riding through a city of 10 000 static boxes, with the
// boxes merged per block (as the city is built) and, for comparison, left as separate colliders, or
// each carrying an idle kinematic body. The first measures the step alone, the last variant the
// whole frame around it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/loop/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/StaticBatch.h"
#include "engine/physics/WheelCollider.h"

using namespace engine;

namespace {

// Lays out a square grid of blocks, each a road slab with rows of box buildings, puts a
// two-wheeler on a free strip and times how long it takes to simulate. BuildCity makes the whole
// scene and lets it settle before any timing; RunSteps then drives the bike and derives the
// counters. The registered benchmarks differ only in how the buildings collide and whether a bare
// physics step or a full frame is timed.
constexpr int kBlocksPerSide = 10;
constexpr int kBuildingsPerBlockSide = 10;  // 10 x 10 blocks of 10 x 10 buildings: 10 000 boxes
// Buildings cover 11.5 to 108.5 of each 120-unit block, since centres run from 15 to 105 and each
// is 7 wide. The bike's lane at x = 5 is therefore clear along z.
constexpr float kBlockSize = 120.0f;

struct City {
    // Owns the scene; the raw pointers below refer to components inside it and are valid only
    // while it lives.
    std::unique_ptr<World> world = std::make_unique<World>();
    Rigidbody* bike = nullptr;
    std::vector<WheelCollider*> wheels;
};

enum class Buildings { Merged, Separate, Kinematic };

std::unique_ptr<City> BuildCity(Buildings kind) {
    auto city = std::make_unique<City>();
    World& w = *city->world;
    w.BuildScene("city", nullptr);
    for (int bx = 0; bx < kBlocksPerSide; ++bx) {
        for (int bz = 0; bz < kBlocksPerSide; ++bz) {
            Object* block = w.CreateObject("block");
            block->transform().SetPosition({bx * kBlockSize, 0, bz * kBlockSize});
            Object* road = w.CreateObject("road", &block->transform());
            road->tag = "Asfalto";
            // Half the size sideways and half a unit down puts the slab's corner at the block's
            // origin and its top at y = 0, so neighbouring roads meet edge to edge.
            road->transform().SetLocalPosition({kBlockSize / 2, -0.5f, kBlockSize / 2});
            road->AddComponent<BoxCollider>(Vector3{kBlockSize, 1, kBlockSize});
            for (int i = 0; i < kBuildingsPerBlockSide; ++i) {
                for (int j = 0; j < kBuildingsPerBlockSide; ++j) {
                    Object* b = w.CreateObject("building", &block->transform());
                    b->transform().SetLocalPosition({15.0f + i * 10.0f, 6, 15.0f + j * 10.0f});
                    b->AddComponent<BoxCollider>(Vector3{7, 12, 7});
                    if (kind == Buildings::Kinematic) b->AddComponent<Rigidbody>()->SetKinematic(true);
                }
            }
            // Comes after the inner loops so that the block already holds its road and all 100
            // buildings.
            if (kind == Buildings::Merged) StaticBatch::Combine(*block);
        }
    }
    Object* o = w.CreateObject("bike");
    // Wheel centres share this height, so with radius 0.3 they start 0.15 above the road, less
    // than the suspension distance of 0.2.
    o->transform().SetPosition({5, 0.45f, 5});
    o->AddComponent<BoxCollider>(Vector3{0.3f, 0.3f, 1.0f}, Vector3{0, 0.3f, 0});
    city->bike = o->AddComponent<Rigidbody>();
    city->bike->SetMass(150);
    // Puts the centre of mass below the road surface (0.45 - 0.6 = -0.15), so the two wheels in
    // line tend to swing upright instead of toppling.
    city->bike->SetCenterOfMass({0, -0.6f, 0});
    // Front wheel first, as the bike travels towards +z; RunSteps relies on index 1 being the rear
    // one.
    for (float z : {0.7f, -0.7f}) {
        Object* wheel = w.CreateObject("wheel", &o->transform());
        wheel->transform().SetLocalPosition({0, 0, z});
        auto* wc = wheel->AddComponent<WheelCollider>();
        wc->radius = 0.3f;
        wc->suspensionDistance = 0.2f;
        wc->suspensionSpring = {30000, 3000, 0.5f};
        wc->mass = 15;
        city->wheels.push_back(wc);
    }
    for (int i = 0; i < 10; ++i) w.Frame(Time::kFixedStep);  // shapes built, bike settled
    // Set after settling, so those frames don't use up the starting speed.
    city->bike->SetVelocity({0, 0, 10});
    return city;
}

void RunSteps(benchmark::State& state, Buildings kind, bool wholeFrame) {
    auto city = BuildCity(kind);
    World& w = *city->world;
    PhysicsWorld& physics = w.System<PhysicsWorld>();
    int steps = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        city->bike->angularDrag = 7.5f;
        city->wheels[1]->motorTorque = 60;
        if (wholeFrame) w.Frame(Time::kFixedStep);
        else physics.FixedStep(Time::kFixedStep);
        // 500 steps are 10 s of simulated time, about 100 units at the starting speed, in a city
        // 1200 long. Only the pose is written back, not the velocity.
        if (++steps % 500 == 0) {  // keep it on its street
            state.PauseTiming();
            city->bike->transform().SetPosition({5, 0.42f, 5});
            city->bike->transform().SetRotation(Quaternion::identity());
            state.ResumeTiming();
        }
    }
    // Time of one step as a fraction of the 20 ms it stands for.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // For example, 1000 steps in 0.2 s give 0.0002 s each, or 0.01 of a 0.02 s step. The floor of
    // 1 avoids dividing by zero.
    state.counters["fraction_of_step"] = seconds /
                                         static_cast<double>(std::max<int64_t>(1, state.iterations())) /
                                         static_cast<double>(Time::kFixedStep);
    state.counters["collision_objects"] = w.System<PhysicsWorld>().collisionObjectCount();
}

void BM_StepMotorcycleInMergedCity(benchmark::State& state) { RunSteps(state, Buildings::Merged, false); }
void BM_StepMotorcycleInUnmergedCity(benchmark::State& state) { RunSteps(state, Buildings::Separate, false); }
void BM_StepMotorcycleAmongIdleKinematicBuildings(benchmark::State& state) {
    RunSteps(state, Buildings::Kinematic, false);
}
void BM_FrameWithMotorcycleInMergedCity(benchmark::State& state) { RunSteps(state, Buildings::Merged, true); }

}  // namespace

BENCHMARK(BM_StepMotorcycleInMergedCity)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepMotorcycleInUnmergedCity)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepMotorcycleAmongIdleKinematicBuildings)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithMotorcycleInMergedCity)->Unit(benchmark::kMicrosecond);
