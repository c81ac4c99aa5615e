/*
 * Turns exhaust voices into playable clips: Of asks Loop for each of the three engine loops, and
 * Loop hands back a stored clip when one matches, or synthesizes and stores a new one.
 */
#include "content/audio/ExhaustClips.h"

#include <mutex>
#include <vector>

#include "content/audio/EngineSoundSynth.h"
#include "engine/audio/AudioClip.h"

namespace quirandel::content {

namespace {

// Few voices ever exist (the shipped catalogue's), so a list searched by equality serves.
struct Cached {
    LoopVoice voice;
    std::string name;
    std::shared_ptr<engine::AudioClip> clip;
};

}  // namespace

std::shared_ptr<engine::AudioClip> ExhaustClips::Loop(const char* name, const LoopVoice& voice) {
    static std::mutex lock;
    static std::vector<Cached> cache;
    // Held through the synthesis as well, so when two threads ask for the same new loop the second
    // waits and then finds the first one's clip.
    std::lock_guard<std::mutex> hold(lock);
    for (const Cached& c : cache)
        if (c.name == name && c.voice == voice) return c.clip;
    SynthClip made = EngineSoundSynth::Loop(name, voice);
    auto clip = engine::AudioClip::Create(made.name, std::move(made.samples), made.sampleRate);
    cache.push_back(Cached{voice, name, clip});
    return clip;
}

ExhaustClips::Set ExhaustClips::Of(const ExhaustVoice& voice) {
    return Set{Loop(EngineSoundSynth::kIdle, voice.idle), Loop(EngineSoundSynth::kHigh, voice.high),
               Loop(EngineSoundSynth::kLimiter, voice.limiter)};
}

}  // namespace quirandel::content
