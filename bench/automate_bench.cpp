// The automation session in the default city with one ridden motorcycle: game seconds per wall
// second of riding driven by script commands (the goal is at least 200), and the cost of one
// state snapshot.
#include <benchmark/benchmark.h>

#include <string>

#include "app/Cli.h"
#include "app/FrameLoop.h"
#include "app/GameSession.h"
#include "app/automation/AutomationSession.h"
#include "app/automation/StateSnapshot.h"

namespace {

using namespace quirandel::app;

Options BenchOptions() {
    Options o;
    o.dataDir = o.configDir = "/tmp/quirandel-automate-bench";
    return o;
}

struct CitySession {
    Options opts = BenchOptions();
    GameSession session{opts};
    FrameLoop loop{session.world};
    AutomationSession commands{session.world, loop, opts};

    CitySession() { session.Start("game"); }
    void Do(const std::string& line) {
        AutomationSession::Answer a = commands.ExecuteLine(line);
        for (long i = 0; i < a.stepFrames; ++i) {
            loop.Step(FrameLoop::kFrameSeconds);
            commands.AfterFrame();
        }
    }
    // Ten game seconds on Avenida Getúlio Vargas: from rest through the gears, then braking.
    void Ride() {
        Do(R"({"cmd":"teleport","what":"bike","to":[5,0.5,-11],"yaw":0})");
        Do(R"({"cmd":"axis","name":"FIXO","value":1})");
        Do(R"({"cmd":"step","seconds":7})");
        Do(R"({"cmd":"axis","name":"FIXO","value":-1})");
        Do(R"({"cmd":"step","seconds":3})");
        Do(R"({"cmd":"axis","name":"FIXO","value":0})");
    }
};

void BM_AutomateRideInCity(benchmark::State& state) {
    CitySession city;
    for (auto _ : state) city.Ride();
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 10.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutomateRideInCity)->Unit(benchmark::kMillisecond);

void BM_StateSnapshot(benchmark::State& state) {
    CitySession city;
    city.Do(R"({"cmd":"step","seconds":1})");
    for (auto _ : state) benchmark::DoNotOptimize(StateSnapshot::Take(city.session.world, city.loop.frame()));
}
BENCHMARK(BM_StateSnapshot)->Unit(benchmark::kMicrosecond);

void BM_StateCommandAnswer(benchmark::State& state) {
    CitySession city;
    city.Do(R"({"cmd":"step","seconds":1})");
    for (auto _ : state) {
        auto a = city.commands.ExecuteLine(R"({"cmd":"state"})");
        benchmark::DoNotOptimize(a.json.dump());
    }
}
BENCHMARK(BM_StateCommandAnswer)->Unit(benchmark::kMicrosecond);

}  // namespace
