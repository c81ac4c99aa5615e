#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/WavFile.h"
#include "content/audio/EngineSoundSynth.h"
#include "content/audio/ExhaustClips.h"
#include "content/audio/ExhaustVoiceCatalogue.h"
#include "engine/audio/AudioClip.h"

using namespace quirandel::content;

namespace {

// Where the voices are written to be listened to: one WAV per loop of every shipped voice, in a
// folder of this process's own, so runs of other builds never write into a file read here.
std::filesystem::path VoiceFolder() {
    auto dir = std::filesystem::temp_directory_path() / ("quirandel-voices-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

std::string FileName(const std::string& voice, const char* loop) {
    std::string name = voice + "-" + loop + ".wav";
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
}

// Writes the loop to a WAV file and analyses what the file holds.
wav::Features WrittenAndHeard(const std::string& voice, const char* loop, const engine::AudioClip& clip) {
    const std::string path = (VoiceFolder() / FileName(voice, loop)).string();
    EXPECT_TRUE(wav::Write(path, clip.samples, clip.frequency)) << path;
    const wav::Sound heard = wav::Read(path);
    EXPECT_EQ(heard.rate, clip.frequency);
    EXPECT_EQ(heard.samples.size(), clip.samples.size());
    return wav::Analyse(heard);
}

bool Apart(float a, float b, float ratio) { return std::max(a, b) > ratio * std::min(a, b); }

}  // namespace

TEST(ExhaustSpectrum, everyShippedVoiceSoundsUnlikeEveryOther) {
    std::vector<ExhaustVoice> voices;
    ContentProblems problems;
    ASSERT_TRUE(ExhaustVoiceCatalogue::Load(QUIRANDEL_CONTENT_DIR, voices, problems));
    ASSERT_GE(voices.size(), 2u);
    struct Heard {
        std::string name;
        wav::Features loops[3];
    };
    std::vector<Heard> heard;
    for (const ExhaustVoice& v : voices) {
        const ExhaustClips::Set clips = ExhaustClips::Of(v);
        heard.push_back(
            {v.name,
             {WrittenAndHeard(v.name, "idle", *clips.idle), WrittenAndHeard(v.name, "high", *clips.high),
              WrittenAndHeard(v.name, "limiter", *clips.limiter)}});
        const Heard& h = heard.back();
        // Pulling hard is brighter than idling, whatever the exhaust.
        EXPECT_GT(h.loops[1].centroid, h.loops[0].centroid) << v.name;
    }
    // Two voices are told apart when, in one of their loops, the strongest frequency lies more than
    // 5 % apart or the spectrum's centre more than 10 %.
    for (size_t a = 0; a < heard.size(); ++a)
        for (size_t b = a + 1; b < heard.size(); ++b) {
            bool apart = false;
            for (int k = 0; k < 3; ++k)
                apart = apart || Apart(heard[a].loops[k].dominant, heard[b].loops[k].dominant, 1.05f) ||
                        Apart(heard[a].loops[k].centroid, heard[b].loops[k].centroid, 1.10f);
            EXPECT_TRUE(apart) << heard[a].name << " and " << heard[b].name << " sound alike";
        }
}

TEST(ExhaustSpectrum, theVoicesPitchMovesTheStrongestFrequencyAndRaspBrightensIt) {
    const LoopVoice base = EngineSoundSynth::DefaultVoice().idle;
    LoopVoice higher = base, rough = base;
    higher.pitch = base.pitch * 2.0f;
    rough.rasp = 0.8f;
    rough.lowpass = 4000.0f;
    const auto heard = [](const LoopVoice& v, const char* name) {
        auto clip = ExhaustClips::Loop(EngineSoundSynth::kIdle, v);
        return WrittenAndHeard(name, "idle", *clip);
    };
    const wav::Features b = heard(base, "pitch-base"), h = heard(higher, "pitch-double"),
                        r = heard(rough, "rasp");
    // Pulses at the firing rate split the resonance into lines one firing rate apart: the strongest
    // lies within half a firing rate of the resonance.
    EXPECT_NEAR(b.dominant, base.pitch, base.firing);
    EXPECT_NEAR(h.dominant, higher.pitch, base.firing);
    EXPECT_GT(r.centroid, 1.2f * b.centroid);
}

TEST(ExhaustSpectrum, equalLoopsShareOneClipAndAnyChangeMakesAnother) {
    const LoopVoice base = EngineSoundSynth::DefaultVoice().high;
    auto a = ExhaustClips::Loop(EngineSoundSynth::kHigh, base);
    EXPECT_EQ(ExhaustClips::Loop(EngineSoundSynth::kHigh, LoopVoice(base)), a);
    LoopVoice misfire = base;
    misfire.pattern = {1.0f, 0.0f};
    for (const LoopVoice& other : {misfire, LoopVoice{base.firing,
                                                      base.pattern,
                                                      base.pitch,
                                                      {0.9f},
                                                      base.noise,
                                                      base.rasp,
                                                      base.lowpass,
                                                      base.jitter,
                                                      base.cuts}}) {
        auto b = ExhaustClips::Loop(EngineSoundSynth::kHigh, other);
        EXPECT_NE(b, a);
        EXPECT_NE(b->samples, a->samples);
        EXPECT_EQ(b->samples, EngineSoundSynth::Loop(EngineSoundSynth::kHigh, other).samples)
            << "deterministic";
    }
    // The same loop under another source's name is a clip of its own.
    EXPECT_NE(ExhaustClips::Loop(EngineSoundSynth::kIdle, base), a);
}

TEST(ExhaustSpectrum, everyLoopRunsOnIntoItsStartWithoutAClick) {
    std::vector<ExhaustVoice> voices;
    ContentProblems problems;
    ASSERT_TRUE(ExhaustVoiceCatalogue::Load(QUIRANDEL_CONTENT_DIR, voices, problems));
    for (const ExhaustVoice& v : voices) {
        const ExhaustClips::Set clips = ExhaustClips::Of(v);
        for (const auto& clip : {clips.idle, clips.high, clips.limiter}) {
            const std::vector<float>& s = clip->samples;
            float largestStep = 0;
            for (size_t i = 1; i < s.size(); ++i)
                largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
            // The seam is no bigger a jump than the loop's own largest step between samples.
            EXPECT_LE(std::fabs(s.front() - s.back()), largestStep * 1.01f) << v.name << " " << clip->name;
            float peak = 0;
            for (float x : s) peak = std::max(peak, std::fabs(x));
            EXPECT_GT(peak, 0.5f) << v.name << " " << clip->name << " is near silent";
            EXPECT_LE(peak, 1.0f);
        }
    }
}
