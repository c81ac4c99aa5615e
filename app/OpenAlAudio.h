#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/AudioMirror.h"

namespace engine {
class AudioClip;
class AudioSource;
class World;
}  // namespace engine

namespace quirandel::app {

// Mirrors every AudioSource of the world to OpenAL Soft once a frame. Without a sound device it
// stays silent and only drains the one-shot requests, so the game plays on the same way.
class OpenAlAudio {
public:
    OpenAlAudio() = default;
    ~OpenAlAudio();
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    // False (with a reason) when no device opens; the game then runs silent.
    bool Open(std::string& reason);
    bool open() const { return context_ != nullptr; }
    void Update(const engine::World& world);

private:
    struct Voice {
        unsigned source = 0;
        VoiceState state;
        bool seen = false;
        std::weak_ptr<void> owner;  // expires with the source, so a new one at its address starts afresh
    };
    unsigned BufferOf(const std::shared_ptr<engine::AudioClip>& clip);
    void Apply(const engine::AudioSource& src, Voice& voice, const std::vector<AudioCommand>& commands);
    void PlayOneShot(const engine::AudioSource& src, const std::shared_ptr<engine::AudioClip>& clip,
                     float gain);
    void Place(const engine::AudioSource& src, unsigned source);

    void* device_ = nullptr;
    void* context_ = nullptr;
    std::unordered_map<const engine::AudioSource*, Voice> voices_;
    std::unordered_map<const engine::AudioClip*, std::pair<std::shared_ptr<engine::AudioClip>, unsigned>>
        buffers_;
    std::vector<unsigned> oneShots_;
};

}  // namespace quirandel::app
