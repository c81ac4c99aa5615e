/*
 * Keeps the playback state of one emitter as plain flags and a position in seconds. The control
 * methods change that state, and Update feeds unscaled frame time to Advance, which moves the main
 * voice and the one-shots on. A one-shot is held twice: in a queue that TakeOneShots empties, and
 * as a countdown that runs on regardless of whether the queue was taken.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/World.h"

namespace engine {

namespace {
constexpr float kEndMargin = 1e-5f;
float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
}  // namespace

void AudioSource::SetVolume(float v) {
    if (std::isnan(v)) return;
    volume_ = Clamp01(v);
}

void AudioSource::SetTime(float seconds) {
    if (!std::isfinite(seconds)) return;
    const float len = clip ? clip->length() : 0.0f;
    time_ = std::clamp(seconds, 0.0f, len);
}

void AudioSource::Play() {
    if (!clip || clip->length() <= 0.0f) {
        // Nothing to hear: a source without sound is simply not playing.
        playing_ = false;
        paused_ = false;
        return;
    }
    playing_ = true;
    paused_ = false;
    time_ = 0.0f;
    ++playCount_;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0.0f;
}

void AudioSource::Pause() {
    // Ignored unless playing, so a stopped source never ends up paused, which would freeze its
    // one-shots in Advance.
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale) {
    if (!shot || shot->length() <= 0.0f || std::isnan(volumeScale)) return;
    pendingOneShots_.push_back({shot, Clamp01(volumeScale)});
    // Counted in clip seconds: Advance subtracts time multiplied by pitch, so a 1 s shot at pitch
    // 2 is gone after 0.5 s.
    oneShotsLeft_.push_back(shot->length());
}

std::vector<AudioSource::OneShot> AudioSource::TakeOneShots() {
    std::vector<OneShot> out;
    out.swap(pendingOneShots_);
    return out;
}

void AudioSource::Advance(float seconds) {
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) return;
    const float rate = pitch > 0.0f && std::isfinite(pitch) ? pitch : 0.0f;
    const float step = seconds * rate;
    if (playing_ && !paused_) {
        const float len = clip ? clip->length() : 0.0f;
        if (len <= 0.0f) {
            Stop();
        } else {
            time_ += step;
            // Within float rounding of the end counts as the end, so a clip lasting a whole number
            // of frames ends on its last frame.
            if (time_ + kEndMargin >= len) {
                // Looping keeps the overshoot: in a 2 s clip, 2.03 wraps to 0.03. Just short of
                // the end fmod would return the time unchanged, so it is set to 0.
                if (loop) time_ = time_ >= len ? std::fmod(time_, len) : 0.0f;
                else Stop();
            }
        }
    }
    // Pausing the source holds its one-shots too.
    if (!paused_) {
        for (float& left : oneShotsLeft_) left -= step;
        std::erase_if(oneShotsLeft_, [](float left) { return left <= 0.0f; });
    }
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::Update() { Advance(world().time.unscaledDeltaTime()); }

void AudioSource::OnDisable() {
    Stop();
    pendingOneShots_.clear();
    oneShotsLeft_.clear();
}

}  // namespace engine
