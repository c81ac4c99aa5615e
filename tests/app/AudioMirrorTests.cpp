/*
 * Checks which commands AudioMirror::Sync sends when a source's wanted state changes. One
 * VoiceState passes through the whole table of steps, so each step's expected commands are the
 * difference from what the steps before it left behind. The comparison is exact, covering the
 * order of commands and the absence of needless ones.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/AudioMirror.h"
#include "engine/audio/AudioClip.h"

using quirandel::app::AudioCommand;
using quirandel::app::AudioMirror;
using quirandel::app::SourceState;
using quirandel::app::VoiceState;
using K = AudioCommand::Kind;

namespace {

// The wanted state is written out in full at each step, while the expected list holds only the
// commands that the change calls for.
struct Step {
    const char* what;
    SourceState want;
    std::vector<AudioCommand> expected;
};

std::string Describe(const std::vector<AudioCommand>& cs) {
    // Indexed by the numeric value of Kind, so this list must keep the order of the enumerators.
    const char* names[] = {"SetClip", "Play", "Pause", "Resume", "Stop", "SetGain", "SetPitch", "SetLoop"};
    std::string s;
    for (const AudioCommand& c : cs)
        s += std::string(names[static_cast<int>(c.kind)]) + "(" + std::to_string(c.value) + ") ";
    return s;
}

}  // namespace

TEST(AudioMirror, theVoiceFollowsTheSourceThroughALifeOfPlayPausePitchClipAndStop) {
    auto idle = engine::AudioClip::Create("idle", std::vector<float>(441, 0.1f), 44100);
    auto high = engine::AudioClip::Create("high", std::vector<float>(441, 0.1f), 44100);
    // The states hold plain pointers, so idle and high must outlive the loop.
    const engine::AudioClip* a = idle.get();
    const engine::AudioClip* b = high.get();
    // clip, playing, paused, playCount, loop, gain, pitch
    const std::vector<Step> steps = {
        {"a looping source starts",
         {a, true, false, 1, true, 0.5f, 1.0f},
         {{K::SetClip}, {K::SetLoop, 1}, {K::SetGain, 0.5f}, {K::SetPitch, 1}, {K::Play}}},
        {"nothing changed, nothing is sent", {a, true, false, 1, true, 0.5f, 1.0f}, {}},
        {"a new Play restarts the sounding voice", {a, true, false, 2, true, 0.5f, 1.0f}, {{K::Play}}},
        {"volume and pitch follow the engine's mix",
         {a, true, false, 2, true, 0.2f, 1.7f},
         {{K::SetGain, 0.2f}, {K::SetPitch, 1.7f}}},
        {"pause", {a, true, true, 2, true, 0.2f, 1.7f}, {{K::Pause}}},
        {"unpause", {a, true, false, 2, true, 0.2f, 1.7f}, {{K::Resume}}},
        {"a pitch of zero holds the voice", {a, true, false, 2, true, 0.2f, 0.0f}, {{K::Pause}}},
        {"a positive pitch lets it go on",
         {a, true, false, 2, true, 0.2f, 0.9f},
         {{K::SetPitch, 0.9f}, {K::Resume}}},
        {"a new clip stops the old one and plays the new",
         {b, true, false, 3, true, 0.2f, 0.9f},
         {{K::Stop}, {K::SetClip}, {K::Play}}},
        {"muted (gain 0) keeps it running silently",
         {b, true, false, 3, true, 0.0f, 0.9f},
         {{K::SetGain, 0}}},
        {"stop", {b, false, false, 3, true, 0.0f, 0.9f}, {{K::Stop}}},
        {"stopped twice sends nothing", {b, false, false, 3, true, 0.0f, 0.9f}, {}},
        {"a source without a clip plays nothing",
         {nullptr, true, false, 4, true, 0.0f, 0.9f},
         {{K::SetClip}}},
        {"a clip that arrives later starts it",
         {a, true, false, 4, true, 0.0f, 0.9f},
         {{K::SetClip}, {K::Play}}},
        {"paused before it ever sounded starts paused",
         {b, true, true, 5, true, 0.0f, 0.9f},
         {{K::Stop}, {K::SetClip}, {K::Play}, {K::Pause}}},
    };
    // Lives outside the loop on purpose. Reordering or removing a step changes what later steps
    // should send: the first change of clip expects no SetGain because the voice already has gain
    // 0.2.
    VoiceState voice;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        std::vector<AudioCommand> got = AudioMirror::Sync(s.want, voice);
        // A failure names the step through the trace and prints the commands received in readable
        // form.
        EXPECT_EQ(got, s.expected) << Describe(got);
    }
}
