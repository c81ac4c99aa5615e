// Frames of the fixed city ride drawn in a 1280x720 window, for each graphics quality level. Needs a
// display: run under Xvfb with software GL held to two threads to measure a modest machine:
//   LP_NUM_THREADS=2 LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=null taskset -c 0,1
//     xvfb-run -a -s "-screen 0 1280x720x24" ./build/bench/render_bench
// Reports frames a second, the 99th-percentile frame time, draw calls and triangles a frame.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/Cli.h"
#include "app/DrawListBuilder.h"
#include "app/GameSession.h"
#include "app/GlWindow.h"
#include "app/SceneRenderer.h"
#include "app/Screenshot.h"
#include "app/render/CityRide.h"
#include "engine/render/QualitySettings.h"

namespace {

using quirandel::app::CityRide;

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kFrames = 600;

struct Stage {
    quirandel::app::Options opts;
    std::unique_ptr<quirandel::app::GameSession> session;
    quirandel::app::GlWindow window;
    quirandel::app::SceneRenderer renderer;
    quirandel::app::DrawList list;
    std::string failure;

    Stage() {
        session = std::make_unique<quirandel::app::GameSession>(opts);
        session->Load();
        if (!window.Open(kWidth, kHeight, false, false)) {
            failure = window.failure();
            return;
        }
        if (!renderer.Init(failure)) return;
        session->world.Frame(1.0f / 60.0f);  // starts the scene's components
    }

    // One frame of the ride at `seconds`; returns the wall time it took, in milliseconds.
    double Frame(float seconds, const CityRide& ride, bool swap = true) {
        const auto t0 = std::chrono::steady_clock::now();
        const quirandel::app::CameraPose camera = ride.Place(session->world, seconds, quality());
        const int w = window.width(), h = window.height();
        quirandel::app::DrawListBuilder::Build(session->world, camera,
                                               static_cast<float>(w) / static_cast<float>(h), list);
        renderer.Draw(list, w, h);
        if (swap) window.Swap();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }

    int quality() { return session->world.System<engine::QualitySettings>().level(); }
};

Stage& TheStage() {
    static Stage stage;
    return stage;
}

void BM_CityRide(benchmark::State& state) {
    Stage& stage = TheStage();
    if (!stage.failure.empty()) {
        state.SkipWithError(stage.failure.c_str());
        return;
    }
    stage.session->world.System<engine::QualitySettings>().SetLevel(static_cast<int>(state.range(0)));
    const CityRide ride(stage.session->world);
    const float step = ride.duration() / kFrames;
    for (int i = 0; i < 20; ++i) stage.Frame(0, ride);  // uploads and first-use costs stay out
    std::vector<double> times;
    times.reserve(kFrames);
    double draws = 0, triangles = 0;
    int frame = 0;
    for (auto _ : state) {
        const double ms = stage.Frame(static_cast<float>(frame++) * step, ride);
        state.SetIterationTime(ms / 1000.0);
        // RENDER_BENCH_SHOT=prefix keeps the middle frame of each level as prefix<level>.png.
        if (const char* shot = std::getenv("RENDER_BENCH_SHOT"); shot && frame == kFrames / 2) {
            stage.Frame(static_cast<float>(frame) * step, ride, false);
            std::string error;
            quirandel::app::Screenshot::Capture(stage.window.width(), stage.window.height(),
                                                shot + std::to_string(state.range(0)) + ".png", error);
            stage.window.Swap();
        }
        times.push_back(ms);
        draws += stage.renderer.stats().drawCalls;
        triangles += static_cast<double>(stage.renderer.stats().triangles);
    }
    std::sort(times.begin(), times.end());
    double total = 0;
    for (double t : times) total += t;
    const double n = static_cast<double>(times.size());
    state.counters["fps"] = n / (total / 1000.0);
    state.counters["p99_ms"] = times[std::min(times.size() - 1, static_cast<size_t>(n * 0.99))];
    state.counters["max_ms"] = times.back();
    state.counters["draws"] = draws / n;
    state.counters["tris"] = triangles / n;
}
BENCHMARK(BM_CityRide)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(kFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
