/*
 * Keeps an emitter's play state and clock, and adds up requested bursts until TakeBurst() empties
 * the count; stopping doesn't discard them.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/loop/World.h"

namespace engine {

void ParticleSystem::Play() {
    playing_ = true;
    time_ = 0.0f;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Emit(int count) {
    if (count > 0) pendingBurst_ += count;
}

int ParticleSystem::TakeBurst() {
    const int n = pendingBurst_;
    pendingBurst_ = 0;
    return n;
}

void ParticleSystem::Start() {
    if (playOnAwake) Play();
}

void ParticleSystem::Update() {
    // The clock stands still while stopped, and Play() restarts it from zero.
    if (!playing_) return;
    time_ += world().time.deltaTime();
    if (!loop && time_ + 1e-5f >= duration) playing_ = false;  // within float rounding of the end
}

// Enabling the component again doesn't by itself resume playing here.
void ParticleSystem::OnDisable() { playing_ = false; }

}  // namespace engine
