#pragma once
#include <string>
#include <vector>

namespace quirandel::content {

// How one engine loop of an exhaust is made: combustion pulses at a firing rate, each a decaying
// burst of the exhaust's resonance and its overtones with some breath of noise, saturated for rasp
// and smoothed by a low-pass. Equal voices make equal samples.
struct LoopVoice {
    float firing = 16.0f;                // combustion pulses per second
    std::vector<float> pattern{1.0f};    // strength of successive pulses in one cycle; 0 misfires
    float pitch = 70.0f;                 // the exhaust's base resonance, Hz
    std::vector<float> harmonics{0.5f};  // strengths of the 2nd, 3rd ... multiples of the pitch
    float noise = 0.35f;                 // breath of the exhaust, 0..1
    float rasp = 0.0f;                   // saturation that adds buzz, 0..1
    float lowpass = 900.0f;              // Hz
    float jitter = 0.04f;                // pulse timing irregularity, a fraction of the period
    float cuts = 0.0f;                   // ignition cuts per second (the limiter); 0 never cuts

    bool operator==(const LoopVoice&) const = default;
};

// The three engine loops one exhaust sounds with.
struct ExhaustVoice {
    int id = 0;
    std::string name;  // what an exhaust of a parts catalogue names (its own name by default)
    LoopVoice idle, high, limiter;
};

}  // namespace quirandel::content
