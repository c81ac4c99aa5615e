#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Mono sound in floats (-1..1), shared between sources.
class AudioClip {
public:
    std::string name;
    std::vector<float> samples;
    int frequency = 44100;  // samples per second

    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int frequency);
    // Seconds of sound (0 for an empty clip or a bad frequency).
    float length() const;
    int sampleCount() const { return static_cast<int>(samples.size()); }
};

}  // namespace engine
