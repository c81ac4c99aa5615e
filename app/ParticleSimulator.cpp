/*
 * Keeps a particle list for each particle system in the world and turns the lists into triangles.
 * Step matches emitters_ to the systems the world reports, adds new particles through Spawn, moves
 * and ages them all, then drops the dead ones. AppendQuads and liveCount read the same lists
 * without changing them, so they show the state the last Step left.
 */
#include "app/ParticleSimulator.h"

#include <algorithm>

#include "engine/loop/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace quirandel::app {

namespace {
// A systems' own cap, so a runaway emission rate cannot eat the frame.
constexpr size_t kMaxPerSystem = 2000;
}  // namespace

// Particles beyond the cap are dropped, not owed to a later frame.
void ParticleSimulator::Spawn(const engine::ParticleSystem& ps, Emitter& e, int count) {
    const engine::Transform& t = ps.transform();
    engine::Vector3 origin = t.position();
    engine::Vector3 up = t.up();
    for (int i = 0; i < count && e.particles.size() < kMaxPerSystem; ++i) {
        // A cone of about 25 degrees around the emitter's up direction.
        engine::Vector3 spread{random_.Range(-0.45f, 0.45f), 0, random_.Range(-0.45f, 0.45f)};
        engine::Vector3 dir = up + t.TransformDirection(spread);
        Particle p;
        p.position = origin;
        p.velocity = dir * ps.startSpeed;
        // The floor keeps the age / lifetime division in AppendQuads away from zero.
        p.lifetime = std::max(0.01f, ps.startLifetime);
        p.size = ps.startSize;
        p.color = ps.startColor;
        e.particles.push_back(p);
    }
}

void ParticleSimulator::Step(const engine::World& world, float dt) {
    for (auto& [ps, e] : emitters_) e.seen = false;
    for (engine::ParticleSystem* ps : world.ComponentsOfType<engine::ParticleSystem>()) {
        Emitter& e = emitters_[ps];
        // A fresh entry has an empty owner, which counts as expired, so this line sets up new
        // systems and also resets an entry whose address was reused.
        if (e.owner.expired()) e = Emitter{{}, 0, false, ps->lifetime()};
        e.seen = true;
        if (!ps->isActiveAndEnabled()) {
            e.particles.clear();
            continue;
        }
        int count = ps->TakeBurst();
        bool emitting = ps->isPlaying() && (ps->loop || ps->time() < ps->duration);
        if (emitting) {
            // Whole particles spawn now and the fraction waits: at rate 10 and dt 0.25 the carry
            // is 2.5, so 2 spawn and 0.5 stays; the next frame reaches 3.0 and spawns 3.
            e.carry += std::max(0.0f, ps->emissionRate) * dt;
            count += static_cast<int>(e.carry);
            e.carry -= static_cast<float>(static_cast<int>(e.carry));
        }
        Spawn(*ps, e, count);
        engine::Vector3 gravity{0, -9.81f * ps->gravityModifier, 0};
        for (Particle& p : e.particles) {
            p.age += dt;
            p.velocity += gravity * dt;
            p.position += p.velocity * dt;
        }
        std::erase_if(e.particles, [](const Particle& p) { return p.age >= p.lifetime; });
    }
    // Systems that were destroyed take their particles with them.
    std::erase_if(emitters_, [](const auto& kv) { return !kv.second.seen; });
}

void ParticleSimulator::AppendQuads(engine::Vector3 right, engine::Vector3 up, DrawList& out) const {
    for (const auto& [ps, e] : emitters_)
        for (const Particle& p : e.particles) {
            engine::Color c = p.color;
            // Step has removed whatever reached its lifetime, so the factor stays above zero: age
            // 0.5 of lifetime 2 gives 0.75.
            c.a *= 1.0f - p.age / p.lifetime;  // fade out as it ages
            engine::Vector3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
            engine::Vector3 a = p.position - r - u, b = p.position + r - u, cc = p.position + r + u,
                            d = p.position - r + u;
            out.triangles.insert(out.triangles.end(), {{a, c}, {b, c}, {cc, c}, {a, c}, {cc, c}, {d, c}});
        }
}

size_t ParticleSimulator::liveCount() const {
    size_t n = 0;
    for (const auto& [ps, e] : emitters_) n += e.particles.size();
    return n;
}

}  // namespace quirandel::app
