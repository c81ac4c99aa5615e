#include "content/audio/EngineSoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

#include "engine/audio/AudioClip.h"

namespace quirandel::content {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// A small fixed generator, so the sounds never depend on the game's seeded random.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t state_;
};

void Normalize(std::vector<float>& s, float peak) {
    float top = 0;
    for (float v : s) top = std::max(top, std::fabs(v));
    if (top <= 0) return;
    for (float& v : s) v *= peak / top;
}

// Removes any offset so a loop starts and ends near zero level.
void RemoveOffset(std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += v;
    float mean = static_cast<float>(sum / static_cast<double>(s.size()));
    for (float& v : s) v -= mean;
}

// One combustion pulse: a decaying burst of the exhaust's resonance, its overtones and some noise,
// added into the buffer at `start`, wrapping around so that a loop's last pulses ring on into its
// start.
void AddPulse(std::vector<float>& buf, size_t start, float length, float pitch,
              const std::vector<float>& harmonics, float noise, float amp, Noise& rng) {
    const size_t n = std::max<size_t>(1, static_cast<size_t>(length * EngineSoundSynth::kRate));
    const float decay = 5.0f / static_cast<float>(n);
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / EngineSoundSynth::kRate;
        float env = std::exp(-decay * static_cast<float>(i)) * std::min(1.0f, static_cast<float>(i) / 40.0f);
        float v = std::sin(kTwoPi * pitch * t) + noise * rng.Next();
        for (size_t k = 0; k < harmonics.size(); ++k)
            if (harmonics[k] != 0.0f)
                v += harmonics[k] * std::sin(kTwoPi * pitch * static_cast<float>(k + 2) * t);
        buf[(start + i) % buf.size()] += amp * env * v;
    }
}

// A seed drawn from the voice itself, so equal voices give equal samples and different ones differ.
uint32_t SeedOf(const LoopVoice& v) {
    uint32_t h = 2166136261u;
    auto mix = [&h](float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        for (int i = 0; i < 4; ++i) h = (h ^ ((bits >> (8 * i)) & 0xffu)) * 16777619u;
    };
    for (float f : {v.firing, v.pitch, v.noise, v.rasp, v.lowpass, v.jitter, v.cuts}) mix(f);
    for (float f : v.pattern) mix(f);
    for (float f : v.harmonics) mix(f);
    return h;
}

// One second of firing pulses following the voice's pattern, with a little irregularity as a real
// engine has. The pulse count is a whole number of cycles, so the pattern runs on across the loop.
std::vector<float> FiringLoop(const LoopVoice& v) {
    const size_t total = static_cast<size_t>(EngineSoundSynth::kRate);
    std::vector<float> buf(total, 0.0f);
    Noise rng(SeedOf(v));
    const std::vector<float> pattern = v.pattern.empty() ? std::vector<float>{1.0f} : v.pattern;
    const int cycle = static_cast<int>(pattern.size());
    const int pulses =
        std::max(cycle, static_cast<int>(std::round(v.firing / static_cast<float>(cycle))) * cycle);
    const float period = static_cast<float>(total) / static_cast<float>(pulses);
    for (int p = 0; p < pulses; ++p) {
        const float strength = pattern[static_cast<size_t>(p % cycle)];
        float offset = (p == 0 ? 0.0f : v.jitter * rng.Next()) * period;
        size_t start = static_cast<size_t>(std::max(0.0f, p * period + offset));
        float amp = strength * (1.0f + 0.15f * rng.Next());
        if (amp != 0.0f)
            AddPulse(buf, start, period * 1.6f / EngineSoundSynth::kRate, v.pitch, v.harmonics, v.noise, amp,
                     rng);
    }
    return buf;
}

// The ignition cutting in and out `cuts` times a second: whole windows, so the loop meets itself.
void CutIgnition(std::vector<float>& s, float cuts) {
    const size_t n = static_cast<size_t>(std::round(cuts));
    if (n == 0) return;
    const size_t window = std::max<size_t>(1, s.size() / n);
    for (size_t i = 0; i < s.size(); ++i) {
        float phase = static_cast<float>(i % window) / static_cast<float>(window);
        s[i] *= phase < 0.55f ? 1.0f : 0.12f;
    }
}

// Soft saturation: the harder the drive, the more buzz the overtones add.
void Rasp(std::vector<float>& s, float rasp) {
    if (rasp <= 0.0f) return;
    Normalize(s, 1.0f);
    const float drive = 1.0f + 9.0f * rasp;
    const float scale = 1.0f / std::tanh(drive);
    for (float& v : s) v = std::tanh(drive * v) * scale;
}

// A one-pole low-pass run twice around the buffer, so its state at the end matches the start.
void LowPassLoop(std::vector<float>& s, float cutoffHz) {
    const float a = 1.0f - std::exp(-kTwoPi * cutoffHz / EngineSoundSynth::kRate);
    float y = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (float& v : s) {
            y += a * (v - y);
            if (pass == 1) v = y;
        }
}

SynthClip Make(const char* name, std::vector<float> samples, bool loops, float peak) {
    if (loops) RemoveOffset(samples);
    Normalize(samples, peak);
    return SynthClip{name, EngineSoundSynth::kRate, std::move(samples), loops};
}

}  // namespace

const ExhaustVoice& EngineSoundSynth::DefaultVoice() {
    // Never destroyed: the clips may still be in the making on their own thread while the program
    // ends and its statics go.
    static const ExhaustVoice& voice = *new ExhaustVoice([] {
        ExhaustVoice v;
        v.name = "Original";
        v.idle = LoopVoice{16.0f, {1.0f}, 70.0f, {0.5f, 0.0f, 0.25f}, 0.35f, 0.0f, 900.0f, 0.04f, 0.0f};
        v.high = LoopVoice{60.0f, {1.0f}, 120.0f, {0.45f, 0.3f}, 0.45f, 0.0f, 2400.0f, 0.02f, 0.0f};
        v.limiter = LoopVoice{70.0f, {1.0f}, 130.0f, {0.45f, 0.3f}, 0.5f, 0.0f, 2600.0f, 0.01f, 14.0f};
        return v;
    }());
    return voice;
}

SynthClip EngineSoundSynth::Loop(const char* name, const LoopVoice& voice) {
    auto s = FiringLoop(voice);
    CutIgnition(s, voice.cuts);
    Rasp(s, voice.rasp);
    LowPassLoop(s, voice.lowpass);
    return Make(name, std::move(s), true, 0.8f);
}

SynthClip EngineSoundSynth::Idle() { return Loop(kIdle, DefaultVoice().idle); }

SynthClip EngineSoundSynth::HighRpm() { return Loop(kHigh, DefaultVoice().high); }

SynthClip EngineSoundSynth::Limiter() { return Loop(kLimiter, DefaultVoice().limiter); }

SynthClip EngineSoundSynth::Start() {
    // The starter cranks (whine and slow compressions), then the engine catches and settles to idle.
    const float crank = 0.7f, catchUp = 0.6f;
    const size_t total = static_cast<size_t>((crank + catchUp) * kRate);
    std::vector<float> s(total, 0.0f);
    Noise rng(51);
    for (size_t i = 0; i < static_cast<size_t>(crank * kRate); ++i) {
        float t = static_cast<float>(i) / kRate;
        float whine = 0.25f * std::sin(kTwoPi * (380.0f + 60.0f * t) * t);
        float compression = 0.5f * (1.0f + std::sin(kTwoPi * 9.0f * t));
        s[i] = whine * compression + 0.05f * rng.Next();
    }
    float t = crank;
    float rate = 25.0f;
    while (t < crank + catchUp - 0.05f) {
        size_t at = static_cast<size_t>(t * kRate);
        std::vector<float> pulse(static_cast<size_t>(0.09f * kRate), 0.0f);
        AddPulse(pulse, 0, 0.09f, 80.0f, {0.5f, 0.0f, 0.25f}, 0.4f, 1.0f, rng);
        for (size_t i = 0; i < pulse.size() && at + i < total; ++i) s[at + i] += pulse[i];
        t += 1.0f / rate;
        rate = std::max(16.0f, rate - 1.5f);  // the first revs overshoot, then fall to idle
    }
    for (size_t i = 0; i < 400; ++i) s[total - 1 - i] *= static_cast<float>(i) / 400.0f;
    return Make(kStart, std::move(s), false, 0.9f);
}

SynthClip EngineSoundSynth::Gear() {
    // A short mechanical click: a metallic ping over a burst of noise.
    const size_t total = static_cast<size_t>(0.09f * kRate);
    std::vector<float> s(total);
    Noise rng(71);
    for (size_t i = 0; i < total; ++i) {
        float t = static_cast<float>(i) / kRate;
        float env = std::exp(-t * 60.0f);
        s[i] = env * (0.6f * rng.Next() + 0.8f * std::sin(kTwoPi * 1700.0f * t) +
                      0.4f * std::sin(kTwoPi * 2900.0f * t));
    }
    return Make(kGear, std::move(s), false, 0.7f);
}

SynthClip EngineSoundSynth::Skid() {
    // Tyre squeal: a wavering tone over band-limited noise.
    const size_t total = static_cast<size_t>(1.0f * kRate);
    std::vector<float> noise(total);
    Noise rng(91);
    for (float& v : noise) v = rng.Next();
    LowPassLoop(noise, 3000.0f);
    std::vector<float> s(total);
    float phase = 0;
    for (size_t i = 0; i < total; ++i) {
        float t = static_cast<float>(i) / kRate;
        // Whole cycles of the wobble in the loop's second, so the end meets the start.
        float freq = 900.0f + 60.0f * std::sin(kTwoPi * 5.0f * t);
        phase += kTwoPi * freq / kRate;
        s[i] = 0.5f * std::sin(phase) + 0.8f * noise[i];
    }
    return Make(kSkid, std::move(s), true, 0.7f);
}

std::vector<SynthClip> EngineSoundSynth::All() {
    return {Idle(), HighRpm(), Limiter(), Start(), Gear(), Skid()};
}

std::vector<std::shared_ptr<engine::AudioClip>> EngineSoundSynth::Clips() {
    std::vector<std::shared_ptr<engine::AudioClip>> out;
    for (SynthClip& c : All())
        out.push_back(engine::AudioClip::Create(c.name, std::move(c.samples), c.sampleRate));
    return out;
}

}  // namespace quirandel::content
