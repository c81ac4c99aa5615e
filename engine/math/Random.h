#pragma once
#include <cstdint>
#include <random>

namespace engine {

// Seedable generator. Range(int, int) excludes the upper bound; Range(float, float) includes both ends.
// The logic draws from its world's generator (World::random, seeded by --seed), so a run replays.
class Random {
public:
    explicit Random(uint64_t seed = 0x5eed) : engine_(seed) {}
    void Seed(uint64_t seed) { engine_.seed(seed); }

    int Range(int minInclusive, int maxExclusive);
    float Range(float minInclusive, float maxInclusive);
    // In [0, 1], both ends included.
    float value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937_64 engine_;
};

}  // namespace engine
