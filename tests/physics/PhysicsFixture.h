#pragma once
#include <gtest/gtest.h>

#include "engine/loop/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

// A world with an empty scene; Step() runs whole physics steps through the frame loop.
class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() { world.BuildScene("test", nullptr); }

    engine::PhysicsWorld& physics() { return world.System<engine::PhysicsWorld>(); }
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) world.Frame(engine::Time::kFixedStep);
    }
    engine::Object* StaticBox(const char* name, engine::Vector3 position, engine::Vector3 size) {
        engine::Object* o = world.CreateObject(name);
        o->transform().SetPosition(position);
        o->AddComponent<engine::BoxCollider>(size);
        return o;
    }
    // A ground slab whose top face is y = 0.
    engine::Object* Ground() { return StaticBox("ground", {0, -0.5f, 0}, {200, 1, 200}); }

    engine::World world;
};

}  // namespace physics_test
