#pragma once
#include "engine/loop/WorldSystem.h"

namespace engine {

// Graphics quality and frame-rate cap, read by the front end: world.System<QualitySettings>().
class QualitySettings : public WorldSystem {
public:
    static constexpr int kLowest = 0;
    static constexpr int kHighest = 2;

    explicit QualitySettings(World&) {}

    int level() const { return level_; }
    // Clamped to 0..2.
    void SetLevel(int level) { level_ = level < kLowest ? kLowest : (level > kHighest ? kHighest : level); }
    // Frames per second the front end waits for; 0 or less means uncapped.
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps > 0 ? fps : 0; }

private:
    int level_ = kHighest;
    int targetFrameRate_ = 0;
};

}  // namespace engine
