#pragma once
#include <memory>
#include <string>
#include <vector>

#include "content/audio/ExhaustVoice.h"

namespace engine {
class AudioClip;
}

namespace quirandel::content {

// A synthesized sound: mono samples in -1..1.
struct SynthClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;
    bool loops = false;  // built so that its end runs on into its start without a click
};

// Makes the motorcycle's sounds by code: the idle, high-rpm and rev-limiter loops, the engine
// start, the gear click and the tyre skid. Deterministic: the same call gives the same samples.
class EngineSoundSynth {
public:
    static constexpr int kRate = 44100;

    // Clip names, as the exhaust and sound settings of the scene refer to them.
    static constexpr const char* kIdle = "IdleRPM";
    static constexpr const char* kHigh = "highRPM";
    static constexpr const char* kLimiter = "corteGiro";
    static constexpr const char* kStart = "engineStart";
    static constexpr const char* kGear = "gearing";
    static constexpr const char* kSkid = "skid";

    // The voice of an exhaust nobody gave one: a single cylinder's deep thumps at idle, a brighter
    // note pulling hard and bursts of cut ignition on the limiter.
    static const ExhaustVoice& DefaultVoice();
    // One second of `voice` that loops without a click, named `name`.
    static SynthClip Loop(const char* name, const LoopVoice& voice);

    static SynthClip Idle();
    static SynthClip HighRpm();
    static SynthClip Limiter();
    static SynthClip Start();
    static SynthClip Gear();
    static SynthClip Skid();
    // All six, in the order above.
    static std::vector<SynthClip> All();
    // The six as engine clips, named as above, for sources and exhaust settings to share.
    static std::vector<std::shared_ptr<engine::AudioClip>> Clips();
};

}  // namespace quirandel::content
