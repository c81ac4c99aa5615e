/*
 * Computes the rider's sounds sample by sample, so no audio files are needed. Footsteps and the
 * crash are shaped noise from Thud, cries are a sum of sines from Cry, and the public functions
 * pass the samples to AudioClip::Create at the shared rate. Changing kRate alters the number of
 * samples but not lengths or pitches.
 */
#include "content/rider/RiderSounds.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/math/Random.h"

namespace quirandel::content {

namespace {

constexpr int kRate = 22050;
constexpr float kPi = 3.14159265f;

// Noise through a one-pole low-pass, with a fast attack and an exponential fall.
std::vector<float> Thud(uint64_t seed, float seconds, float decay, float smoothing, float gain) {
    engine::Random r(seed);
    std::vector<float> out(static_cast<size_t>(seconds * kRate));
    float low = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Moves only part of the way to each new noise value. A smaller `smoothing` sounds duller:
        // 0.25 for footsteps, 0.5 for the crash.
        low += smoothing * (r.Range(-1.0f, 1.0f) - low);
        // The attack climbs from zero to full in 2.5 ms, which avoids a click at the start.
        out[i] = gain * low * std::exp(-t * decay) * std::min(1.0f, t * 400.0f);
    }
    return out;
}

// A voiced "ai": a falling pitch with a few harmonics and a little vibrato.
std::vector<float> Cry(float pitch, float seconds) {
    std::vector<float> out(static_cast<size_t>(seconds * kRate));
    float phase = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The pitch ends 35% lower, so 290 Hz falls to about 188, with a 2% wobble six times a
        // second.
        const float f = pitch * (1.0f - 0.35f * t / seconds) * (1.0f + 0.02f * std::sin(2 * kPi * 6.0f * t));
        // The phase is summed step by step because the frequency keeps changing; sin(2 * kPi * f *
        // t) would bend the pitch wrongly.
        phase += 2 * kPi * f / kRate;
        // Rises over 50 ms and fades to nothing over the last sixth of a second.
        const float env = std::min(1.0f, t * 20.0f) * std::min(1.0f, (seconds - t) * 6.0f);
        out[i] = 0.35f * env * (std::sin(phase) + 0.5f * std::sin(2 * phase) + 0.25f * std::sin(3 * phase));
    }
    return out;
}

}  // namespace

std::vector<std::shared_ptr<engine::AudioClip>> FootstepClips() {
    std::vector<std::shared_ptr<engine::AudioClip>> out;
    for (uint64_t i = 0; i < 4; ++i)
        out.push_back(engine::AudioClip::Create("passo" + std::to_string(i),
                                                Thud(11 + i, 0.12f, 45.0f, 0.25f, 1.6f), kRate));
    return out;
}

std::shared_ptr<engine::AudioClip> CrashClip() {
    return engine::AudioClip::Create("batida", Thud(7, 0.9f, 5.0f, 0.5f, 1.2f), kRate);
}

std::vector<std::shared_ptr<engine::AudioClip>> CryClips(char genero) {
    const float base = genero == 'M' ? 150.0f : 290.0f;
    std::vector<std::shared_ptr<engine::AudioClip>> out;
    // Each cry is higher and longer than the one before: from a base of 150 Hz, the third starts
    // at 174 Hz and lasts 1 s.
    for (int i = 0; i < 3; ++i)
        out.push_back(engine::AudioClip::Create(
            std::string("grito") + genero + std::to_string(i),
            Cry(base * (1.0f + 0.08f * static_cast<float>(i)), 0.7f + 0.15f * static_cast<float>(i)), kRate));
    return out;
}

}  // namespace quirandel::content
