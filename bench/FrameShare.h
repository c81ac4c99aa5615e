#pragma once
#include <benchmark/benchmark.h>

#include <chrono>

// Wall time per iteration as a share of a 16.7 ms frame (1/60 s), from a clock started before the
// benchmark's loop and read when it ends: a fraction under "frame_share", or a percentage under
// "pct_of_frame".
class FrameShare {
public:
    enum class Unit { Fraction, Percent };
    static constexpr double kFrame = 1.0 / 60.0;

    explicit FrameShare(benchmark::State& state, Unit unit = Unit::Fraction)
        : state_(state), unit_(unit), start_(std::chrono::steady_clock::now()) {}
    ~FrameShare() {
        if (state_.iterations() == 0) return;
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        const double share = s / static_cast<double>(state_.iterations()) / kFrame;
        if (unit_ == Unit::Percent) state_.counters["pct_of_frame"] = 100.0 * share;
        else state_.counters["frame_share"] = share;
    }
    FrameShare(const FrameShare&) = delete;
    FrameShare& operator=(const FrameShare&) = delete;

private:
    benchmark::State& state_;
    Unit unit_;
    std::chrono::steady_clock::time_point start_;
};
