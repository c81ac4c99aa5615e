#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "app/DrawList.h"
#include "engine/math/Random.h"

namespace engine {
class ParticleSystem;
class World;
}  // namespace engine

namespace quirandel::app {

// The particles of every ParticleSystem: the engine keeps only the emitter's state, the front end
// spawns, moves and draws the particles.
class ParticleSimulator {
public:
    // Spawns from playing systems and bursts, moves and ages every particle by `dt`.
    void Step(const engine::World& world, float dt);
    // Appends one camera-facing quad per live particle.
    void AppendQuads(engine::Vector3 cameraRight, engine::Vector3 cameraUp, DrawList& out) const;
    size_t liveCount() const;

private:
    struct Particle {
        engine::Vector3 position, velocity;
        float age = 0, lifetime = 1, size = 0.2f;
        engine::Color color;
    };
    struct Emitter {
        std::vector<Particle> particles;
        float carry = 0;  // fraction of a particle owed from the last frames
        bool seen = false;
        std::weak_ptr<void> owner;  // expires with the system
    };
    void Spawn(const engine::ParticleSystem& ps, Emitter& e, int count);

    std::unordered_map<const engine::ParticleSystem*, Emitter> emitters_;
    engine::Random random_{1234};
};

}  // namespace quirandel::app
