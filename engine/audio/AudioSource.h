#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {

// A sound emitter at the object's transform. The logic changes the state; playback time advances
// here each frame in unscaled time times the pitch, so a run without sound device behaves like one
// with it; the front end mirrors the state to its sound library.
class AudioSource : public Component {
public:
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float volumeScale = 1.0f;
    };

    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float pitch = 1.0f;  // playback rate; 0 or less holds the sound still
    bool playOnAwake = false;
    bool mute = false;
    float spatialBlend = 0.0f;  // 0 flat, 1 fully positioned in 3D
    float minDistance = 1.0f;
    float maxDistance = 500.0f;

    float volume() const { return volume_; }
    // Clamped to 0..1; not-a-number is ignored.
    void SetVolume(float v);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    // Seconds into the clip.
    float time() const { return time_; }
    void SetTime(float seconds);
    // Grows on every Play, so the front end restarts its voice even when already playing.
    uint64_t playCount() const { return playCount_; }

    // From the start of the clip (restarts a playing one). Without a clip nothing plays.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays `clip` once on top of whatever plays, at volume times volumeScale (clamped 0..1).
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    // One-shots requested since the last call; the front end takes them once.
    std::vector<OneShot> TakeOneShots();
    // How many one-shots are still sounding, tracked here as the main voice is.
    int activeOneShots() const { return static_cast<int>(oneShotsLeft_.size()); }

    // Moves playback on by `seconds` of real time; called every frame from Update.
    void Advance(float seconds);

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    float volume_ = 1.0f;
    float time_ = 0.0f;
    bool playing_ = false;
    bool paused_ = false;
    uint64_t playCount_ = 0;
    std::vector<OneShot> pendingOneShots_;
    std::vector<float> oneShotsLeft_;  // seconds left of each sounding one-shot
};

}  // namespace engine
