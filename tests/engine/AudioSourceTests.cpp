/*
 * Drives a whole world frame by frame and reads the state of one audio source between frames. The
 * fixture builds an empty scene with a speaker object; a test then gives the source a clip, starts
 * it, lets time pass through Elapse and compares what the source reports. Only the length of a
 * clip matters here, not its sound.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/loop/World.h"

using namespace engine;

namespace {

// Silence at a low sample rate keeps the fixture small.
std::shared_ptr<AudioClip> Clip(float seconds) {
    // One sample lasts 1/100 s, so Clip(0.5f) holds 50 samples.
    return AudioClip::Create("clip", std::vector<float>(static_cast<size_t>(seconds * 100), 0.0f), 100);
}

class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        world.BuildScene("s", nullptr);
        source = world.CreateObject("speaker")->AddComponent<AudioSource>();
    }
    // Frames of 1/8 s add up exactly, so the ends fall on known frames.
    void Elapse(float seconds, float dt = 0.125f) {
        // The 1e-4 margin keeps rounding in t from adding a frame: Elapse(1.0f) runs 8 frames, the
        // last with t at 0.875.
        for (float t = 0; t < seconds - 1e-4f; t += dt) world.Frame(dt);
    }
    World world;
    AudioSource* source = nullptr;
};

}  // namespace

TEST_F(AudioTest, aClipPlaysForItsLengthOverThePitchThenStops) {
    struct Case {
        float pitch, stillPlayingAt, stoppedBy;
    };
    // At pitch 2 the 1 s clip lasts 0.5 s: three frames reach 0.375 s with it still playing, and
    // the fourth ends it.
    for (Case c : {Case{1.0f, 0.875f, 1.0f}, Case{2.0f, 0.375f, 0.5f}, Case{0.5f, 1.875f, 2.0f}}) {
        source->clip = Clip(1.0f);
        source->pitch = c.pitch;
        source->Play();
        Elapse(c.stillPlayingAt);
        EXPECT_TRUE(source->isPlaying()) << "pitch " << c.pitch;
        Elapse(c.stoppedBy - c.stillPlayingAt);
        EXPECT_FALSE(source->isPlaying()) << "pitch " << c.pitch;
        EXPECT_EQ(source->time(), 0.0f);
    }
}

TEST_F(AudioTest, aClipEndsOnItsLastFrameWhateverTheFrameLength) {
    for (auto [dt, frames] : {std::pair{0.02f, 50}, {1.0f / 60.0f, 60}, {0.1f, 10}}) {
        source->clip = Clip(1.0f);
        source->pitch = 1.0f;
        source->Play();
        for (int i = 0; i < frames - 1; ++i) world.Frame(dt);
        EXPECT_TRUE(source->isPlaying()) << dt;
        world.Frame(dt);
        EXPECT_FALSE(source->isPlaying()) << "frames of " << dt << " s";
    }
}

TEST_F(AudioTest, aLoopingClipWrapsAndAPausedOneHoldsItsTime) {
    source->clip = Clip(1.0f);
    source->loop = true;
    source->Play();
    // Two and a half passes over a 1 s clip leave the time at 0.5 s.
    Elapse(2.5f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 1e-3f);
    source->Pause();
    Elapse(1.0f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    EXPECT_NEAR(source->time(), 0.5f, 1e-3f);
    source->UnPause();
    Elapse(0.25f);
    EXPECT_NEAR(source->time(), 0.75f, 1e-3f);
}

TEST_F(AudioTest, playbackRunsInRealTimeWhileTheGameIsPaused) {
    source->clip = Clip(1.0f);
    source->Play();
    world.time.SetTimeScale(0.0f);
    // Elapse counts the frame lengths it hands out, not the game clock, so it ends even at time
    // scale zero.
    Elapse(1.0f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, playingWithoutAClipOrWithAnEmptyOnePlaysNothing) {
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    source->clip = AudioClip::Create("empty", {}, 44100);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    source->clip = AudioClip::Create("bad rate", {0.0f, 0.0f}, 0);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, volumeIsKeptBetweenZeroAndOne) {
    for (auto [given, kept] : {std::pair{0.3f, 0.3f}, {1.7f, 1.0f}, {-2.0f, 0.0f}}) {
        source->SetVolume(given);
        EXPECT_EQ(source->volume(), kept);
    }
    // NaN compares false with both bounds, so a plain clamp would let it through; it has to become
    // silence.
    source->SetVolume(std::nanf(""));
    EXPECT_EQ(source->volume(), 0.0f);
}

TEST_F(AudioTest, oneShotsAreHandedOverOnceAndTrackedUntilTheyEnd) {
    source->PlayOneShot(Clip(0.5f), 3.0f);
    source->PlayOneShot(nullptr);
    auto shots = source->TakeOneShots();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].volumeScale, 1.0f);
    EXPECT_TRUE(source->TakeOneShots().empty());
    // Taking the list empties the queue, but the 0.5 s shot still counts as sounding until its
    // time has passed.
    EXPECT_EQ(source->activeOneShots(), 1);
    Elapse(0.625f);
    EXPECT_EQ(source->activeOneShots(), 0);
}

TEST_F(AudioTest, everyPlayCountsSoARestartIsSeen) {
    source->clip = Clip(1.0f);
    source->Play();
    Elapse(0.25f);
    source->Play();
    // isPlaying() is true before and after a restart, so the count is what tells the two plays
    // apart.
    EXPECT_EQ(source->playCount(), 2u);
    EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioTest, hidingTheObjectStopsItsSound) {
    source->clip = Clip(1.0f);
    source->loop = true;
    source->Play();
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying());
}
