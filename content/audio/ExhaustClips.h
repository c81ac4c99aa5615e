#pragma once
#include <memory>

#include "content/audio/ExhaustVoice.h"

namespace engine {
class AudioClip;
}

namespace quirandel::content {

// The engine clips of exhaust voices, synthesized once per distinct loop and shared after that:
// exhausts of several motorcycles with the same voice, or loops that happen to be equal, play one
// immutable clip.
class ExhaustClips {
public:
    struct Set {
        std::shared_ptr<engine::AudioClip> idle, high, limiter;
    };
    // The three loops of `voice`, named like the exhaust settings' clips.
    static Set Of(const ExhaustVoice& voice);
    // One loop; `name` only names a newly made clip.
    static std::shared_ptr<engine::AudioClip> Loop(const char* name, const LoopVoice& voice);
};

}  // namespace quirandel::content
