// The headless ride's costs: its start-up (the game scene built from the data and its first
// frame), the frame loop alone, the whole ride in one process, and the `quirandel --headless`
// command as a player runs it (process start and library loading included). "x_real_time" is how
// many times faster than real time the 55 s of game time run.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/HeadlessDemo.h"
#include "engine/platform/StoragePaths.h"

extern char** environ;

namespace {

using quirandel::app::GameSession;
using quirandel::app::HeadlessDemo;
namespace fs = std::filesystem;

constexpr double kRideSeconds = HeadlessDemo::kRideSeconds;

// Saves and settings go to a scratch directory, never the user's.
struct ScratchDirs {
    fs::path dir;
    ScratchDirs() {
        std::string pattern = (fs::temp_directory_path() / "quirandel-bench-XXXXXX").string();
        dir = mkdtemp(pattern.data());
    }
    ~ScratchDirs() { fs::remove_all(dir); }
    quirandel::app::Options Options() const {
        quirandel::app::Options opts;
        opts.headless = true;
        opts.contentDir = QUIRANDEL_CONTENT_DIR;
        opts.dataDir = (dir / "data").string();
        opts.configDir = (dir / "config").string();
        return opts;
    }
};

void RealTimeFactor(benchmark::State& state, double gameSecondsPerIteration) {
    state.counters["x_real_time"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * gameSecondsPerIteration, benchmark::Counter::kIsRate);
}

// From an empty world to the end of the ride's first frame.
void BM_HeadlessStartUp(benchmark::State& state) {
    ScratchDirs dirs;
    for (auto _ : state) {
        GameSession session(dirs.Options());
        session.Load();
        std::ostringstream log;
        HeadlessDemo::Run(session.world, 1, log);
        benchmark::DoNotOptimize(log.str());
    }
}
BENCHMARK(BM_HeadlessStartUp)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The 3 300 frames of the ride, start-up left out.
void BM_HeadlessFrameLoop(benchmark::State& state) {
    ScratchDirs dirs;
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<GameSession>(dirs.Options());
        session->Load();
        std::ostringstream log;
        state.ResumeTiming();
        HeadlessDemo::Run(session->world, -1, log);
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
    RealTimeFactor(state, kRideSeconds);
}
BENCHMARK(BM_HeadlessFrameLoop)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Start-up and the whole ride in one process.
void BM_HeadlessRideInProcess(benchmark::State& state) {
    ScratchDirs dirs;
    for (auto _ : state) {
        GameSession session(dirs.Options());
        session.Load();
        std::ostringstream log;
        HeadlessDemo::Run(session.world, -1, log);
        benchmark::DoNotOptimize(log.str());
    }
    RealTimeFactor(state, kRideSeconds);
}
BENCHMARK(BM_HeadlessRideInProcess)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// `quirandel --headless [--frames N]` run as a command; arg 0 is the whole ride, 1 one frame (the
// command's start-up).
void BM_HeadlessCommand(benchmark::State& state) {
    ScratchDirs dirs;
    const quirandel::app::Options opts = dirs.Options();
    std::vector<std::string> args = {QUIRANDEL_APP, "--headless",   "--data-dir",
                                     opts.dataDir,  "--config-dir", opts.configDir};
    if (state.range(0) == 1) args.insert(args.end(), {"--frames", "1"});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        int status = 0;
        if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0 ||
            waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("quirandel --headless did not run to a clean exit");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&quiet);
    if (state.range(0) == 0) RealTimeFactor(state, kRideSeconds);
}
BENCHMARK(BM_HeadlessCommand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace
