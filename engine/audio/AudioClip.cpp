/*
 * Builds shared clips by moving the samples in, and derives length from count and rate: 22050
 * samples at 44100 per second give 0.5 s.
 */
#include "engine/audio/AudioClip.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int frequency) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->samples = std::move(samples);
    clip->frequency = frequency;
    return clip;
}

float AudioClip::length() const {
    if (frequency <= 0) return 0.0f;
    return static_cast<float>(samples.size()) / static_cast<float>(frequency);
}

}  // namespace engine
