#pragma once
#include <string>

namespace engine {

// What a layer of an animator is playing.
struct AnimatorStateInfo {
    std::string name;
    // Clip time over clip length: 1 when the clip has played once; keeps growing after that (its
    // whole part counts the loops of a looping clip).
    float normalizedTime = 0.0f;
    float length = 0.0f;  // seconds
    bool loop = false;
    float speed = 1.0f;

    bool IsName(const std::string& n) const { return name == n; }
};

}  // namespace engine
