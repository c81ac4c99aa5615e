/*
 * Checks that the physics simulation is repeatable: one scripted run, made twice in separate
 * worlds, has to give the same floats down to the last bit. The scenario builds a scene with
 * wheels, suspension and colliding bodies, draws its control inputs from the world's own random
 * stream and appends what it samples to a flat vector. The test then compares the two vectors as
 * raw memory, so the order in which values are appended matters.
 */
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>
#include "engine/loop/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"

using namespace engine;

namespace {

// Throttle, steering, brakes and centre-of-mass moves on a two-wheeler among falling bodies, driven
// by a seeded random stream; returns every body's state after each hundredth step.
std::vector<float> RunScenario(int steps) {
    World world;
    world.BuildScene("determinism", nullptr);
    Object* ground = world.CreateObject("ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>(Vector3{400, 1, 400});

    Object* bike = world.CreateObject("bike");
    bike->transform().SetPosition({0, 0.45f, 0});
    bike->AddComponent<BoxCollider>(Vector3{0.3f, 0.3f, 1.0f}, Vector3{0, 0.3f, 0});
    auto* body = bike->AddComponent<Rigidbody>();
    body->SetMass(150);
    // The bike's origin is at y = 0.45, so the centre of mass lies at -0.15, below the ground's
    // top face; gravity then rights a leaning two-wheeler instead of tipping it over.
    body->SetCenterOfMass({0, -0.6f, 0});
    std::vector<WheelCollider*> wheels;
    for (float z : {0.7f, -0.7f}) {
        Object* w = world.CreateObject("wheel", &bike->transform());
        w->transform().SetLocalPosition({0, 0, z});
        auto* wc = w->AddComponent<WheelCollider>();
        wc->radius = 0.3f;
        wc->suspensionDistance = 0.2f;
        wc->suspensionSpring = {30000, 3000, 0.5f};
        wc->mass = 15;
        wheels.push_back(wc);
    }
    std::vector<Rigidbody*> bodies{body};
    // The crates start 1.1 m apart in height but almost above one another, so they land on each
    // other and mix contacts between boxes, spheres and capsules.
    for (int i = 0; i < 6; ++i) {
        Object* o = world.CreateObject("crate");
        o->transform().SetPosition({3.0f + i * 0.3f, 1.0f + i * 1.1f, 5.0f + (i % 2) * 0.2f});
        if (i % 3 == 0) o->AddComponent<BoxCollider>(Vector3{0.6f, 0.6f, 0.6f});
        else if (i % 3 == 1) o->AddComponent<SphereCollider>(0.4f);
        else o->AddComponent<CapsuleCollider>(0.3f, 1.2f);
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetMass(5.0f + i);
        rb->angularDrag = 0.5f;
        bodies.push_back(rb);
    }

    std::vector<float> out;
    for (int s = 0; s < steps; ++s) {
        if (s % 25 == 0) {
            wheels[1]->motorTorque = world.random.Range(0.0f, 120.0f);
            wheels[0]->steerAngle = world.random.Range(-8.0f, 8.0f);
            wheels[1]->brakeTorque = world.random.Range(0.0f, 1.0f) < 0.2f ? 400.0f : 0.0f;
            // The braces fix the order of the two draws, left to right; separate function
            // arguments could be drawn in either order.
            body->SetCenterOfMass(
                {world.random.Range(-0.02f, 0.02f), -0.6f, world.random.Range(-0.1f, 0.1f)});
            body->drag = world.random.Range(0.0f, 0.3f);
        }
        world.Frame(Time::kFixedStep);
        if (s % 100 != 99) continue;
        for (Rigidbody* rb : bodies) {
            for (Vector3 v : {rb->transform().position(), rb->velocity(), rb->angularVelocity()}) {
                out.insert(out.end(), {v.x, v.y, v.z});
            }
            Quaternion q = rb->transform().rotation();
            out.insert(out.end(), {q.x, q.y, q.z, q.w});
        }
        for (WheelCollider* w : wheels) out.push_back(w->rpm());
    }
    return out;
}

}  // namespace

TEST(PhysicsDeterminism, theSameInputsIntoAFreshWorldGiveBitIdenticalStatesOverAThousandSteps) {
    std::vector<float> a = RunScenario(1000);
    std::vector<float> b = RunScenario(1000);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    // Bytes are stricter than float equality: 0.0 and -0.0 would differ. A thousand steps give ten
    // samples of 7 bodies at 13 floats plus 2 wheel speeds, 930 floats.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    // The run did something: the two-wheeler moved.
    EXPECT_GT(std::fabs(a[0]) + std::fabs(a[2]), 1.0f);
}
