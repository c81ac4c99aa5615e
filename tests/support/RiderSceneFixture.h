#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "bike/BikeComponents.h"
#include "bike/BikeController.h"
#include "bike/ControlHub.h"
#include "content/GameScene.h"
#include "engine/loop/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/Interface.h"
#include "rider/DriveVehicle.h"
#include "rider/ThirdPersonCharacter.h"

// The game scene of the default city with the rider on foot, and what the rider tests do in it.
namespace quirandel::testing_support {

class RiderScene : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    RiderScene() {
        content::RegisterScenes(world, QUIRANDEL_CONTENT_DIR);
        world.BuildScene(
            "game", [this](engine::Scene& s) { content::BuildGameScene(s, QUIRANDEL_CONTENT_DIR, &errors); });
        Frames(10);  // past the motorcycle's own start-up (its skeleton look-up at 0.1 s)
        dv = DriveVehicle::Instance;
        bike = BikeController::Instance;
        parts = BikeComponents::Instance;
        hub = ControlHub::Instance;
        ui = Interface::Instance;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kStep);
    }
    // Runs frames until `done` holds; false when it never did within `limit` frames.
    bool RunUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            world.Frame(kStep);
        }
        return done();
    }
    engine::Transform& rider() const { return dv->transform(); }
    engine::Rigidbody* riderBody() const { return dv->gameObject().GetComponent<engine::Rigidbody>(); }
    // Puts the rider on foot at a point beside the motorcycle, given in its space, facing its way.
    void StandBesideBike(engine::Vector3 local) {
        engine::Transform& m = bike->transform();
        rider().SetPositionAndRotation(m.TransformPoint(local), m.rotation());
        if (engine::Rigidbody* b = riderBody()) b->SetVelocity({});
        Frames(2);
    }
    void PressGetOnOff() { hub->subir_descer = true; }
    // The whole mount from a handle: standing in its volume, the press, until he sits.
    bool MountFrom(bool right) {
        const engine::Transform& handle =
            right ? *parts->handleTriggerDireito : *parts->handleTriggerEsquerdo;
        StandBesideBike(bike->transform().InverseTransformPoint(handle.position()) +
                        engine::Vector3{right ? 0.2f : -0.2f, 0.0f, 0.0f});
        PressGetOnOff();
        return RunUntil([&] { return dv->playerBikeStatus == PlayerBikeStatus::Sit; }, 400);
    }

    engine::World world;
    std::string errors;
    DriveVehicle* dv = nullptr;
    BikeController* bike = nullptr;
    BikeComponents* parts = nullptr;
    ControlHub* hub = nullptr;
    Interface* ui = nullptr;
};

}  // namespace quirandel::testing_support
