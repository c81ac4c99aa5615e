#include <gtest/gtest.h>

#include "bike/InputNames.h"
#include "engine/ui/Toggle.h"
#include "rider/RiderSnapshot.h"
#include "tests/support/RiderSceneFixture.h"

using quirandel::testing_support::RiderScene;

namespace {

class RiderFlowTest : public RiderScene {
protected:
    RiderSnapshot Now() const { return RiderSnapshot::Read(); }
    void Seconds(float s) { Frames(static_cast<int>(s / kStep + 0.5f)); }
};

}  // namespace

// The flow a player goes through: on foot at the start, on from the right, ride and stop, off and
// standing beside it, as the snapshot shows it.
TEST_F(RiderFlowTest, walkUpMountRideStopAndGetOff) {
    RiderSnapshot s = Now();
    EXPECT_FALSE(s.on_bike);
    EXPECT_EQ(s.status, "Idle");
    EXPECT_TRUE(s.walking_controls);
    ASSERT_TRUE(MountFrom(true));
    s = Now();
    EXPECT_TRUE(s.on_bike);
    EXPECT_EQ(s.bike_status, 3.0f);
    EXPECT_FALSE(s.walking_controls);
    ui->comandosDaMoto.toggleChave->SetIsOn(false);
    ui->comandosDaMoto.toggleChave->SetIsOn(true);
    ASSERT_TRUE(bike->ligada);
    world.input.SetAxis(InputNames::kThrottle, 1.0f);
    Seconds(3.0f);
    EXPECT_GT(bike->bikeSpeed, 10.0f);
    EXPECT_EQ(Now().status, "Sit") << "still seated at speed";
    world.input.SetAxis(InputNames::kThrottle, 0.0f);
    world.input.SetAxis(InputNames::kFrontBrake, -1.0f);
    ASSERT_TRUE(RunUntil([&] { return bike->bikeSpeed < 0.5f; }, 400));
    world.input.SetAxis(InputNames::kFrontBrake, 0.0f);
    PressGetOnOff();
    Frames(2);
    EXPECT_EQ(Now().status, "GettingOff");
    EXPECT_EQ(Now().bike_status, 5.0f);
    ASSERT_TRUE(RunUntil([&] { return Now().status == "Idle" && Now().walking_controls; }, 300));
    EXPECT_FALSE(Now().on_bike);
    EXPECT_LT(engine::Vector3::Distance(Now().position, parts->handleTriggerDireito->position()), 0.8f);
}

// A hard lean at speed tips the motorcycle past its crash angle: the rider is thrown as a ragdoll
// and is on foot again after the rest.
TEST_F(RiderFlowTest, aHardLeanFallThrowsTheRiderAndTheRestPutsHimBackOnFoot) {
    ASSERT_TRUE(MountFrom(true));
    bike->ligada = true;
    world.input.SetAxis(InputNames::kThrottle, 1.0f);
    Seconds(2.0f);
    world.input.SetAxis(InputNames::kSteerArrows, 1.0f);
    world.input.SetAxis(InputNames::kSteerTilt, 1.0f);
    world.input.SetAxis(InputNames::kLeanSide, 1.0f);
    ASSERT_TRUE(RunUntil([&] { return Now().crashed; }, 600)) << "the lean ends in a fall";
    world.input.SetAxis(InputNames::kThrottle, 0.0f);
    world.input.SetAxis(InputNames::kSteerArrows, 0.0f);
    world.input.SetAxis(InputNames::kSteerTilt, 0.0f);
    world.input.SetAxis(InputNames::kLeanSide, 0.0f);
    Frames(1);
    RiderSnapshot s = Now();
    EXPECT_FALSE(s.on_bike);
    EXPECT_EQ(s.status, "Idle");
    EXPECT_TRUE(s.ragdoll);
    ASSERT_TRUE(RunUntil([&] { return !Now().crashed; }, 300));
    Frames(2);
    s = Now();
    EXPECT_FALSE(s.ragdoll);
    EXPECT_TRUE(s.walking_controls);
}
