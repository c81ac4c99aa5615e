// The front end's cost per frame: building the draw lists and HUD layout from the game scene
// (CPU only, as a fraction of a 60 Hz frame), and whole frames in a 1280x720 window where there
// is a display (run under Xvfb with software OpenGL for the figures in the notes).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "app/Cli.h"
#include "app/DrawListBuilder.h"
#include "app/GameSession.h"
#include "app/UiLayout.h"
#include "app/WindowFrontEnd.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

quirandel::app::Options BenchOptions() {
    quirandel::app::Options o;
    o.configDir = "/tmp/quirandel-bench-config";
    o.seed = 1;
    return o;
}

void BM_BuildFrameDrawLists(benchmark::State& state) {
    quirandel::app::Options opts = BenchOptions();
    quirandel::app::GameSession session(opts);
    session.Load();
    for (int i = 0; i < 60; ++i) session.world.Frame(1.0f / 60.0f);
    quirandel::app::DrawList list;
    std::vector<quirandel::app::UiNode> nodes;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // The scene's camera rig placed itself in the frames above; the build reads it.
        quirandel::app::CameraPose pose;
        quirandel::app::DrawListBuilder::SceneCamera(session.world, pose);
        quirandel::app::DrawListBuilder::Build(session.world, pose, 16.0f / 9.0f, list);
        quirandel::app::UiLayout::Collect(session.world, nodes);
        benchmark::DoNotOptimize(list.items.data());
        benchmark::DoNotOptimize(nodes.data());
    }
    state.counters["items"] = static_cast<double>(list.items.size());
    state.counters["widgets"] = static_cast<double>(nodes.size());
    // Time per build as a share of the 16.7 ms a frame has at 60 Hz.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["percent_of_frame"] =
        100.0 * seconds / static_cast<double>(state.iterations()) / kFrameSeconds;
}
BENCHMARK(BM_BuildFrameDrawLists)->Unit(benchmark::kMicrosecond);

void BM_WindowFrames(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run -a -s \"-screen 0 1280x720x24\"");
        return;
    }
    quirandel::app::Options opts = BenchOptions();
    opts.windowed = true;
    quirandel::app::GameSession session(opts);
    session.Load();
    quirandel::app::WindowFrontEnd front(session.world, opts);
    std::string reason;
    if (!front.Open(reason)) {
        state.SkipWithError(reason.c_str());
        return;
    }
    front.Run(10, "");  // warm up: shaders, meshes, font atlas
    for (auto _ : state) front.Run(1, "");
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WindowFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

}  // namespace
