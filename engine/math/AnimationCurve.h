#pragma once
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// A curve of keys with tangents, evaluated by cubic Hermite interpolation between neighbouring keys.
// Outside the keys' time range the value of the first or last key holds.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line through (t0, v0) and (t1, v1), tangents set to its slope.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Keys through the given points with tangents from neighbouring slopes (smooth, like a spline).
    static AnimationCurve Smooth(const std::vector<std::pair<float, float>>& points);

    float Evaluate(float time) const;
    void AddKey(Keyframe key);
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }

private:
    std::vector<Keyframe> keys_;  // sorted by time
};

}  // namespace engine
