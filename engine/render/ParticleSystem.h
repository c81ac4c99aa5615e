#pragma once
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

// Particle emitter state; the front end simulates and draws the particles.
class ParticleSystem : public Component {
public:
    float emissionRate = 10.0f;  // particles per second while playing
    Color startColor = Color::white();
    float startSize = 0.2f;
    float startLifetime = 1.0f;
    float startSpeed = 1.0f;
    float gravityModifier = 0.0f;
    bool loop = true;
    bool playOnAwake = true;
    float duration = 5.0f;  // a non-looping system stops emitting after this long

    bool isPlaying() const { return playing_; }
    // Seconds since the last Play.
    float time() const { return time_; }
    void Play();
    void Stop();
    // Asks for `count` particles at once, whether playing or not.
    void Emit(int count);
    // Particles asked for since the last call; the front end takes them once.
    int TakeBurst();

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    bool playing_ = false;
    float time_ = 0.0f;
    int pendingBurst_ = 0;
};

}  // namespace engine
