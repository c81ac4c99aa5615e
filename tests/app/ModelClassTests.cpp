/*
 * Rides each motorcycle model through scripted maneuvers and holds the results against the figures
 * of its class. A table gives the limits for top speed and sprint, while braking, turning,
 * wheelies and reversing share one set of limits for all models. The last test skips the maneuvers
 * and tips a rig over by hand to check that the controller notices a fall.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/ride/RideManeuvers.h"
#include "bike/BikeController.h"
#include "content/GameScene.h"
#include "content/bike/MotoModel.h"
#include "engine/loop/World.h"

using namespace quirandel::content;
using namespace quirandel::app;

namespace {

// Uses EXPECT because a fatal assertion cannot return from a function that yields a value; after a
// failed load the caller still gets the model as it stands.
MotoModel Load(Save::Motos moto) {
    MotoModel m;
    std::string errors;
    EXPECT_TRUE(LoadMotoModel(QUIRANDEL_CONTENT_DIR, moto, m, errors)) << errors;
    return m;
}

// What road tests of each model's real class measure.
struct ClassFigures {
    Save::Motos moto;
    float topMin, topMax;        // km/h
    // Must be 40, 60 or 100: the test picks the measured time by it, and any other number would be
    // judged by the 0-100 time.
    int sprintTo;                // km/h of the sprint the class is known by
    float sprintMin, sprintMax;  // s
};

// The first row asks for a top speed of 45 to 60 km/h and 0-40 km/h in 5 to 9 s.
const ClassFigures kClasses[] = {
    {Save::Motos::Mobilete, 45, 60, 40, 5, 9},
    {Save::Motos::Fan125, 95, 110, 60, 6, 9},
    {Save::Motos::Start, 105, 125, 100, 12, 18},
    {Save::Motos::Tifan2016, 105, 125, 100, 12, 18},
    {Save::Motos::Tifan2018, 105, 125, 100, 12, 18},
    {Save::Motos::Tifan2019, 105, 125, 100, 12, 18},
    {Save::Motos::Tifan2020, 105, 125, 100, 12, 18},
    {Save::Motos::Pan160, 105, 120, 60, 5.5f, 7.5f},
    {Save::Motos::Hornet2010, 210, 240, 100, 3.2f, 4.5f},
    {Save::Motos::Hornet2014, 210, 240, 100, 3.2f, 4.5f},
};

}  // namespace

TEST(ModelClassTest, everyModelAcceleratesToTheTopSpeedOfItsRealClass) {
    for (const ClassFigures& c : kClasses) {
        SCOPED_TRACE(MotoName(c.moto));
        RideResult r = RunManeuver(Load(c.moto), Maneuver::Accel);
        // The figure is empty when the ride did not produce it, so it is asserted before being
        // read.
        ASSERT_TRUE(r.top_speed_kmh);
        EXPECT_GE(*r.top_speed_kmh, c.topMin);
        EXPECT_LE(*r.top_speed_kmh, c.topMax);
        const auto& sprint = c.sprintTo == 40 ? r.t_0_40_s : c.sprintTo == 60 ? r.t_0_60_s : r.t_0_100_s;
        ASSERT_TRUE(sprint) << "0-" << c.sprintTo << " not reached";
        EXPECT_GE(*sprint, c.sprintMin);
        EXPECT_LE(*sprint, c.sprintMax);
        EXPECT_GT(r.fuel_used_l, 0.0f);
        EXPECT_FALSE(r.fell);
    }
}

TEST(ModelClassTest, everyModelBrakesTurnsWheeliesAndReversesWithoutAFall) {
    for (const ClassFigures& c : kClasses) {
        SCOPED_TRACE(MotoName(c.moto));
        const MotoModel model = Load(c.moto);

        RideResult brake = RunManeuver(model, Maneuver::Brake);
        ASSERT_TRUE(brake.brake_distance_m) << brake.note;
        EXPECT_GE(*brake.brake_distance_m, 8.0f);
        EXPECT_LE(*brake.brake_distance_m, 20.0f);
        EXPECT_EQ(brake.rest_speed_kmh, 0.0f);
        EXPECT_FALSE(brake.fell);

        RideResult turn = RunManeuver(model, Maneuver::Turn);
        ASSERT_TRUE(turn.lean_deg) << turn.note;
        EXPECT_GT(*turn.lean_deg, 5.0f) << "leans into the turn";
        EXPECT_FALSE(turn.fell);

        RideResult wheelie = RunManeuver(model, Maneuver::Wheelie);
        EXPECT_EQ(wheelie.wheelie, true) << "the clutch pop lifts the front wheel";
        EXPECT_GT(wheelie.wheelie_pitch_deg.value_or(0.0f), 5.0f);
        EXPECT_EQ(wheelie.wheelie_ended, true) << "landing with little clutch charge ends it";
        EXPECT_FALSE(wheelie.fell);

        RideResult reverse = RunManeuver(model, Maneuver::Reverse);
        EXPECT_GT(reverse.reverse_speed_kmh.value_or(0.0f), 1.0f) << reverse.note;
        // The two fallbacks differ on purpose: a missing speed counts as 0 above and as 99 here,
        // so it fails both checks.
        EXPECT_LT(reverse.reverse_speed_kmh.value_or(99.0f), 8.0f);
        EXPECT_FALSE(reverse.fell);
    }
}

TEST(ModelClassTest, everyModelDetectsAFallOnEitherSide) {
    for (const ClassFigures& c : kClasses) {
        for (float roll : {85.0f, -85.0f}) {
            SCOPED_TRACE(testing::Message() << MotoName(c.moto) << " roll " << roll);
            engine::World world;
            RidingRig rig;
            world.BuildScene("ride", [&](engine::Scene& s) {
                BuildTestTrack(s, 50.0f);
                rig = BuildRidingRig(s, Load(c.moto), {}, true);
            });
            world.Frame(0.02f);
            // Shows that an upright motorcycle does not count as fallen; otherwise the check after
            // tipping would prove nothing.
            ASSERT_FALSE(rig.moto.controller->crashed);
            rig.moto.root->transform().SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, roll));
            // Steps the controller alone, so no physics step can move the motorcycle between the
            // tipping and the check.
            rig.moto.controller->FixedUpdate();
            EXPECT_TRUE(rig.moto.controller->crashed);
        }
    }
}
