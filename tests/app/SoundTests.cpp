/*
 * Checks the synthesised engine sounds as plain sample data, then plays them through the OpenAL
 * back end. The first two tests take clips from EngineSoundSynth and judge level, loop seams and
 * repeatability without any device. The last one puts a clip on an AudioSource in a World and runs
 * frames in a fixed order: change the source, world.Frame, then audio.Update, which has to empty
 * the queue of one-shots.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "app/OpenAlAudio.h"
#include "content/audio/EngineSoundSynth.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/World.h"
#include "engine/scene/Object.h"

using quirandel::content::EngineSoundSynth;
using quirandel::content::SynthClip;

TEST(EngineSoundSynth, everySoundIsAudibleWithinRangeAndTheLoopsRunOnWithoutAClick) {
    for (const SynthClip& c : EngineSoundSynth::All()) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.samples.size(), 1000u);
        float peak = 0, energy = 0;
        for (float s : c.samples) {
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::fabs(s));
            energy += s * s;
        }
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.5f);
        // Root mean square of the clip. With 44100 samples a lone spike of 1.0 gives about 0.005
        // and fails here, although it passes the peak check.
        EXPECT_GT(std::sqrt(energy / static_cast<float>(c.samples.size())), 0.02f);
        if (!c.loops) continue;
        // The jump from the last sample back to the first is no bigger than the steps inside.
        float biggestStep = 0;
        for (size_t i = 1; i < c.samples.size(); ++i)
            biggestStep = std::max(biggestStep, std::fabs(c.samples[i] - c.samples[i - 1]));
        EXPECT_LE(std::fabs(c.samples.front() - c.samples.back()), biggestStep);
    }
}

TEST(EngineSoundSynth, theLoopsAreTheOnesAnExhaustNamesAndTheSameCallGivesTheSameSound) {
    auto clips = EngineSoundSynth::Clips();
    ASSERT_EQ(clips.size(), 6u);
    EXPECT_EQ(clips[0]->name, "IdleRPM");
    EXPECT_EQ(clips[1]->name, "highRPM");
    EXPECT_EQ(clips[2]->name, "corteGiro");
    EXPECT_NEAR(clips[0]->length(), 1.0f, 0.01f);
    EXPECT_EQ(EngineSoundSynth::Idle().samples, EngineSoundSynth::Idle().samples);
    EXPECT_NE(EngineSoundSynth::Idle().samples, EngineSoundSynth::HighRpm().samples);
}

TEST(OpenAlAudio, sourcesPlayThroughTheNullDeviceOrSilentlyAndOneShotsNeverPileUp) {
    // OpenAL Soft reads this variable when it starts up, so it has to be set before Open.
    setenv("ALSOFT_DRIVERS", "null", 1);
    engine::World world;
    engine::AudioSource* engineVoice = nullptr;
    world.BuildScene("s", [&](engine::Scene& s) {
        engineVoice = s.CreateObject("moto")->AddComponent<engine::AudioSource>();
        engineVoice->clip = EngineSoundSynth::Clips()[0];
        engineVoice->loop = true;
    });
    auto gear = EngineSoundSynth::Clips()[4];
    for (bool withDevice : {true, false}) {
        SCOPED_TRACE(withDevice ? "null device" : "no device");
        // Each round gets a fresh back end. In the second round Open is not called, and Update
        // must still empty the queue.
        quirandel::app::OpenAlAudio audio;
        std::string reason;
        if (withDevice && !audio.Open(reason)) GTEST_SKIP() << reason;
        engineVoice->Play();
        for (int frame = 0; frame < 30; ++frame) {
            engineVoice->pitch = 1.0f + static_cast<float>(frame) / 30.0f;
            engineVoice->SetVolume(1.0f - static_cast<float>(frame) / 30.0f);
            if (frame % 10 == 0) engineVoice->PlayOneShot(gear);
            // Frame 20 queues a one-shot and pauses right after it, so the queue must also be
            // emptied for a paused source.
            if (frame == 20) engineVoice->Pause();
            world.Frame(1.0f / 60.0f);
            audio.Update(world);
            EXPECT_TRUE(engineVoice->TakeOneShots().empty());
        }
        engineVoice->Stop();
        audio.Update(world);
    }
}
