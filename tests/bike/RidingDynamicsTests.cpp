/*
 * Rides a complete motorcycle on a flat track and checks the controller's rules for speed, brakes,
 * reverse, clutch, wheelies, crashes, fuel and restart. Build makes the track and rig and lets the
 * suspension settle; tests then set input axes and step the world in frames of 0.02 s, reading the
 * results from the controller, the hub and the wheels. Some tests set the body's state and call
 * FixedUpdate directly, so that no physics step alters it before it is read. Input passes through
 * a reader before the dynamics use it, so tests allow a few frames for a change to take effect.
 */
#include <gtest/gtest.h>

#include <string>

#include "bike/BikeController.h"
#include "bike/ControlHub.h"
#include "bike/InputNames.h"
#include "bike/keyboardControls.h"
#include "content/GameScene.h"
#include "content/bike/MotoModel.h"
#include "engine/loop/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "game/Interface.h"

using namespace engine;
using quirandel::content::BuildRidingRig;
using quirandel::content::BuildTestTrack;
using quirandel::content::LoadMotoModel;
using quirandel::content::MotoModel;
using quirandel::content::RidingRig;

namespace {

MotoModel Fan125() {
    MotoModel m;
    std::string errors;
    // A fatal assertion cannot be used in a function that returns a value, so a failed load is
    // reported and the model is returned as it is.
    EXPECT_TRUE(LoadMotoModel(QUIRANDEL_CONTENT_DIR, Save::Motos::Fan125, m, errors)) << errors;
    return m;
}

// One motorcycle standing on the flat test track, driven through the input axes.
class RidingTest : public ::testing::Test {
protected:
    // May be called repeatedly in one test. Each call replaces the rig and the two shortcuts, so
    // pointers taken from an earlier rig must not be used afterwards.
    void Build(bool mounted, MotoModel model = Fan125()) {
        world.BuildScene("ride", [&](Scene& s) {
            BuildTestTrack(s, 200.0f);
            rig = BuildRidingRig(s, model, {0.0f, 0.0f, -150.0f}, mounted);
            // The notice starts hidden and is handed to the interface here, which lets the fuel
            // test see it being switched on and off.
            Object* notice = s.CreateObject("AcabouGasolina");
            notice->SetActive(false);
            rig.ui->postoDeGasolina.objetoAcabouGasolina = Ref<Object>(notice);
        });
        bike = rig.moto.controller;
        hub = rig.hub;
        Run(1.0f);  // settle on the suspension
    }
    void Run(float seconds) {
        // Adding a half before truncating guards against a quotient just below a whole number:
        // 0.06 / 0.02 must give 3 frames, not 2.
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) world.Frame(0.02f);
    }
    void Axis(std::string_view name, float v) { world.input.SetAxis(name, v); }
    float ForwardSpeed() const {
        // Signed, unlike a plain length: rolling backwards gives a negative value, and sideways
        // motion adds nothing.
        return Vector3::Dot(rig.moto.body->velocity(), rig.moto.root->transform().forward());
    }

    World world;
    RidingRig rig;
    BikeController* bike = nullptr;
    ControlHub* hub = nullptr;
};

}  // namespace

TEST_F(RidingTest, theSpeedReadsOneDecimalAndAWholeNumberRoundingHalvesToEven) {
    Build(true);
    struct Case {
        float metresPerSecond;
        float bikeSpeed;
        float speedRear;
    };
    // 12.25 m/s is 44.1 km/h, read as 44.1 and 44. 0.125 m/s is 0.45 km/h, exactly between 0.4 and
    // 0.5, and goes to the even digit, 0.4; as a whole number it is 0.
    const Case cases[] = {{12.25f, 44.1f, 44.0f}, {0.125f, 0.4f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.metresPerSecond);
        rig.moto.body->SetAngularVelocity(Vector3::zero());
        rig.moto.body->SetVelocity({0.0f, 0.0f, c.metresPerSecond});
        bike->FixedUpdate();
        EXPECT_FLOAT_EQ(bike->bikeSpeed, c.bikeSpeed);
        EXPECT_FLOAT_EQ(bike->speedRear, c.speedRear);
    }
}

TEST_F(RidingTest, aRiderlessMotorcycleHoldsItsRearBrakeAndBurnsFuelWhileItRolls) {
    Build(false);
    // The push gives a rolling motorcycle without a rider or throttle. The rear wheel then carries
    // half the front brake power and no drive, while fuel still goes down.
    rig.moto.body->SetVelocity(rig.moto.root->transform().forward() * 8.0f);
    const float fuel = bike->gasolina;
    world.Frame(0.02f);
    EXPECT_GT(bike->bikeSpeed, 0.0f);
    EXPECT_FLOAT_EQ(rig.moto.rearWheel->brakeTorque, bike->frontBrakePower * 0.5f);
    EXPECT_EQ(rig.moto.rearWheel->motorTorque, 0.0f);
    Run(0.5f);
    EXPECT_LT(bike->gasolina, fuel);
}

TEST_F(RidingTest, theRearBrakeAtAStandstillReversesAndLettingGoEndsTheReverse) {
    Build(true);
    // The same brake lever slows a rolling motorcycle and reverses a standing one, so the test
    // needs a speed reading of zero before it is pulled.
    ASSERT_EQ(bike->bikeSpeed, 0.0f) << "the motorcycle must stand still exactly";
    Axis(InputNames::kRearBrake, 1.0f);
    Run(0.1f);
    EXPECT_TRUE(bike->isReverseOn);
    Run(2.0f);
    EXPECT_TRUE(bike->isReverseOn);
    // The signed speed shows the direction, which the speed reading on its own does not prove.
    EXPECT_LT(ForwardSpeed(), -0.3f) << "it drives backwards";
    EXPECT_LT(bike->bikeSpeed, 6.0f) << "at a few km/h";

    // The reader sees the release in this frame, the dynamics in the next one.
    Axis(InputNames::kRearBrake, 0.0f);
    world.Frame(0.02f);
    world.Frame(0.02f);
    EXPECT_FALSE(bike->isReverseOn);
    // Ending the reverse gives a single braking pulse, at full power in front and half at the
    // rear. One frame later the front brake is free again, so the check must hit exactly this
    // frame.
    EXPECT_FLOAT_EQ(rig.moto.frontWheel->brakeTorque, bike->frontBrakePower) << "both wheels braked once";
    EXPECT_FLOAT_EQ(rig.moto.rearWheel->brakeTorque, bike->frontBrakePower * 0.5f);
    EXPECT_EQ(rig.moto.rearWheel->motorTorque, 0.0f);
    const float released = bike->bikeSpeed;
    world.Frame(0.02f);
    EXPECT_EQ(rig.moto.frontWheel->brakeTorque, 0.0f);
    Run(1.0f);
    EXPECT_FALSE(bike->isReverseOn) << "rolling, a released brake does not select reverse";
    EXPECT_LT(bike->bikeSpeed, released) << "nothing drives it backwards any more";
}

TEST_F(RidingTest, holdingTheClutchCutsTheDriveWhateverTheThrottle) {
    Build(true);
    Axis(InputNames::kThrottle, 1.0f);
    Run(0.5f);
    // With the throttle fully open and the clutch engaged, the rear wheel gets the whole engine
    // torque. This is the reference for the cut below.
    EXPECT_FLOAT_EQ(rig.moto.rearWheel->motorTorque, bike->EngineTorque);
    const float speed = bike->bikeSpeed;
    EXPECT_GT(speed, 0.0f);

    Axis(InputNames::kClutch, 1.0f);
    Run(0.06f);
    EXPECT_EQ(rig.moto.rearWheel->motorTorque, 0.0f);
    // Holding the clutch only builds up charge; the wheelie mode is not set before it is let go.
    EXPECT_FALSE(hub->grau);
    // Taken after the cut has reached the wheel, so speed gained during the first frames with the
    // clutch in does not count against it.
    const float declutched = bike->bikeSpeed;
    Run(0.3f);
    EXPECT_LE(bike->bikeSpeed, declutched) << "no drive reaches the wheel";
    EXPECT_GT(bike->EngineRPM, bike->EngineRedline * 0.5f) << "the engine revs up, free of the wheel";
}

TEST_F(RidingTest, aClutchPopSetsTheWheelieModeOnlyWhenChargedAndOpen) {
    struct Case {
        float holdSeconds;
        float throttle;
        bool wheelie;
    };
    // Each failing case lacks one condition. Held for 0.2 s the clutch has too little charge
    // although the throttle is open; at throttle 0.4 it is charged but the throttle is not open
    // enough.
    const Case cases[] = {{0.4f, 1.0f, true}, {0.2f, 1.0f, false}, {0.4f, 0.4f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.holdSeconds << " s at throttle " << c.throttle);
        Build(true);
        Axis(InputNames::kThrottle, c.throttle);
        Axis(InputNames::kClutch, 1.0f);
        Run(c.holdSeconds);
        Axis(InputNames::kClutch, 0.0f);
        Run(0.06f);
        EXPECT_EQ(hub->grau, c.wheelie);
    }
}

TEST_F(RidingTest, theWheelieEndsWhenTheFrontWheelIsDownWithLittleClutchCharge) {
    Build(true);
    Axis(InputNames::kThrottle, 1.0f);
    Axis(InputNames::kClutch, 1.0f);
    Run(0.4f);
    Axis(InputNames::kClutch, 0.0f);
    Run(0.1f);
    Axis(InputNames::kThrottle, 0.0f);
    bool sawOn = hub->grau;
    // Steps up to 250 frames, 5 seconds, and stops at the first frame in which a wheelie seen
    // before is over. The checks below therefore read the state at the moment it ended.
    for (int i = 0; i < 250 && !(sawOn && !hub->grau); ++i) {
        world.Frame(0.02f);
        sawOn = sawOn || hub->grau;
    }
    // Without this, a wheelie that did not start at all would pass as one that ended.
    ASSERT_TRUE(sawOn);
    EXPECT_FALSE(hub->grau);
    EXPECT_FALSE(bike->isFrontWheelInAir);
    EXPECT_LE(hub->valorEmbreagem, 0.3f);
}

TEST_F(RidingTest, withESPFrontBrakingAndWheeliesLeaveTheCentreOfMassMarkerAlone) {
    for (bool esp : {true, false}) {
        SCOPED_TRACE(esp ? "ESP" : "no ESP");
        MotoModel m = Fan125();
        m.ESP = esp;
        Build(true, m);
        const Vector3 rest = bike->CoM->localPosition();
        Axis(InputNames::kThrottle, 1.0f);
        Run(2.0f);
        Axis(InputNames::kThrottle, 0.0f);
        // The front brake is the negative direction of its axis, while the rear brake is pulled
        // with positive values.
        Axis(InputNames::kFrontBrake, -1.0f);
        Run(0.1f);
        // One comparison covers both cases: with ESP the marker must still be at rest, and without
        // it the marker must have moved.
        EXPECT_EQ(bike->CoM->localPosition() == rest, esp) << "front brake";
        Axis(InputNames::kFrontBrake, 0.0f);
        Axis(InputNames::kThrottle, 1.0f);
        // Asks the reader for a wheelie directly, so the check does not depend on charging and
        // releasing the clutch.
        rig.reader->grau();
        world.Frame(0.02f);
        EXPECT_EQ(bike->CoM->localPosition() == rest, esp) << "wheelie";
    }
}

TEST_F(RidingTest, aRollOrPitchInsideTheCrashWindowIsAFallFromItsFirstDegree) {
    Build(true);
    struct Case {
        Vector3 euler;
        float margin;  // the window's edge is put this far past the reading
        bool fall;
    };
    const Case cases[] = {
        {{0, 0, 75}, 0.0f, true},    // exactly crashAngle01
        {{0, 0, 75}, 0.01f, false},  // just short of it
        {{80, 0, 0}, 0.0f, true},    // exactly crashAngle03
        {{80, 0, 0}, 0.01f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler << " margin " << c.margin);
        bike->crashed = false;
        rig.moto.root->transform().SetRotation(Quaternion::Euler(c.euler));
        // The angle read back may differ from 75 by a rounding error. Placing the edge relative to
        // the reading makes the case with no margin fall exactly on it.
        const Vector3 reading = rig.moto.root->transform().localEulerAngles();
        // Only the tilted axis gets an edge near its reading. The other gets a window from 200 to
        // 300, which its angle near 0 does not enter. For a roll of 75 the window starts at 75, a
        // fall, or at 75.01, no fall.
        bike->crashAngle01 = (c.euler.z != 0 ? reading.z : 200.0f) + c.margin;
        bike->crashAngle02 = 300.0f;
        bike->crashAngle03 = (c.euler.x != 0 ? reading.x : 200.0f) + c.margin;
        bike->crashAngle04 = 300.0f;
        bike->FixedUpdate();
        EXPECT_EQ(bike->crashed, c.fall);
        // A fall also drops the centre of mass to its own height, which restart has to undo later.
        if (c.fall) {
            EXPECT_FLOAT_EQ(bike->CoM->localPosition().y, bike->CoMWhenCrahsed);
        }
    }
}

TEST_F(RidingTest, runningOutOfFuelShowsTheNoticeAndStopsTheDrive) {
    Build(true);
    // The tank is emptied before the throttle opens, so the motorcycle must not move at all and
    // its speed reads exactly zero.
    bike->gasolina = 0.0f;
    Axis(InputNames::kThrottle, 1.0f);
    Run(0.5f);
    EXPECT_TRUE(hub->acabouGasolina);
    EXPECT_TRUE(rig.ui->postoDeGasolina.objetoAcabouGasolina->activeSelf());
    EXPECT_EQ(rig.moto.rearWheel->motorTorque, 0.0f);
    EXPECT_EQ(bike->bikeSpeed, 0.0f);

    // The throttle is still open, so fuel alone must clear the notice and bring back the full
    // torque.
    bike->gasolina = 1.0f;
    Run(0.1f);
    EXPECT_FALSE(hub->acabouGasolina);
    EXPECT_FALSE(rig.ui->postoDeGasolina.objetoAcabouGasolina->activeSelf());
    EXPECT_FLOAT_EQ(rig.moto.rearWheel->motorTorque, bike->EngineTorque);
}

TEST_F(RidingTest, restartStandsAFallenMotorcycleUpWhereItLies) {
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "full restart" : "restart");
        Build(true);
        Transform& t = rig.moto.root->transform();
        // A roll of 85 degrees lies inside the model's crash window, and the heading of 40 gives
        // restart something to keep.
        t.SetPositionAndRotation({3.0f, 0.2f, -140.0f}, Quaternion::Euler(0.0f, 40.0f, 85.0f));
        bike->FixedUpdate();
        ASSERT_TRUE(bike->crashed);
        hub->fullRestartBike = full;
        // Restart must clear this motion too; otherwise the motorcycle would slide and tip over
        // again once upright.
        rig.moto.body->SetVelocity({1.0f, 0.0f, 2.0f});
        rig.moto.body->SetAngularVelocity({0.0f, 0.0f, 1.0f});

        bike->restart();
        EXPECT_EQ(rig.moto.body->velocity(), Vector3::zero());
        EXPECT_EQ(rig.moto.body->angularVelocity(), Vector3::zero());
        EXPECT_FALSE(bike->crashed);
        const Vector3 p = t.position(), e = t.eulerAngles();
        // A full restart goes to the fixed start point, whatever the place of the fall. A plain
        // one keeps x and the heading and lifts the motorcycle by 0.1, from 0.2 to 0.3.
        if (full) {
            EXPECT_NEAR(p.x, 0.0f, 1e-4f);
            EXPECT_NEAR(p.y, 1.1f, 1e-4f);
            EXPECT_NEAR(p.z, -11.0f, 1e-4f);
        } else {
            EXPECT_NEAR(p.x, 3.0f, 1e-4f);
            EXPECT_NEAR(p.y, 0.3f, 1e-4f);
            EXPECT_NEAR(e.y, 40.0f, 1e-3f) << "the heading is kept";
        }
        // An upright angle may read as slightly under 360. The shortest difference treats 359.9999
        // and 0.0001 alike.
        EXPECT_NEAR(Mathf::DeltaAngle(e.z, 0.0f), 0.0f, 1e-3f);
        EXPECT_NEAR(Mathf::DeltaAngle(e.x, 0.0f), 0.0f, 1e-3f);
        EXPECT_EQ(bike->CoM->localPosition(), (Vector3{0.0f, bike->normalCoM, 0.0f}));
        // The marker and the body each hold a centre of mass, and physics uses the body's, so both
        // must be back at the normal height.
        EXPECT_EQ(rig.moto.body->centerOfMass(), bike->CoM->localPosition());
        EXPECT_EQ(rig.moto.frontWheel->brakeTorque, 0.0f);
        EXPECT_EQ(rig.moto.rearWheel->motorTorque, 0.0f);
    }
}

TEST_F(RidingTest, anEngineThatCannotDriveDropsTheTorqueOfTheThrottleStillHeld) {
    struct Case {
        const char* what;
        void (*stop)(BikeController&);
    };
    // Both cases stop the engine while the throttle stays at a half, so a torque left over from
    // the last driven frame would show up as continued drive.
    const Case cases[] = {
        {"the tank runs dry", [](BikeController& b) { b.gasolina = 0.0f; }},
        {"the key is switched off", [](BikeController& b) { b.ligada = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build(true);
        Axis(InputNames::kThrottle, 0.5f);
        Run(3.0f);
        ASSERT_GT(rig.moto.rearWheel->motorTorque, 0.0f);
        const float cruising = bike->bikeSpeed;
        c.stop(*bike);
        Run(2.0f);
        EXPECT_EQ(rig.moto.rearWheel->motorTorque, 0.0f);
        EXPECT_LT(bike->bikeSpeed, cruising) << "it coasts down with the throttle still open";
        // The axes belong to the world that both cases share, so the throttle is closed before the
        // next Build lets its motorcycle settle.
        Axis(InputNames::kThrottle, 0.0f);
    }
}
