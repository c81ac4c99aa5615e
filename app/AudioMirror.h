#pragma once
#include <cstdint>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace quirandel::app {

// What the sound library's voice of one AudioSource was last told.
struct VoiceState {
    const engine::AudioClip* clip = nullptr;
    bool playing = false;  // started and not stopped (a finished one-pass clip still counts)
    bool paused = false;
    uint64_t playCount = 0;
    bool loop = false;
    float gain = -1;  // -1: never set
    float pitch = -1;
};

// The wanted state of a source, as the engine has it.
struct SourceState {
    const engine::AudioClip* clip = nullptr;
    bool playing = false;
    bool paused = false;
    uint64_t playCount = 0;
    bool loop = false;
    float gain = 1;   // volume, muted and the listener's volume already applied
    float pitch = 1;  // 0 or less holds the sound still

    static SourceState Of(const engine::AudioSource& source, float listenerVolume);
};

// One step for the sound library to take.
struct AudioCommand {
    enum class Kind { SetClip, Play, Pause, Resume, Stop, SetGain, SetPitch, SetLoop };
    Kind kind;
    float value = 0;  // gain or pitch
    bool operator==(const AudioCommand&) const = default;
};

// Decides what to tell the sound library so its voice matches the engine's source, touching only
// what changed: a new clip or a new Play restarts the voice, pause and stop follow the flags, and
// a pitch of 0 or less holds the voice paused (the library takes only positive pitches).
class AudioMirror {
public:
    static std::vector<AudioCommand> Sync(const SourceState& want, VoiceState& voice);
};

}  // namespace quirandel::app
