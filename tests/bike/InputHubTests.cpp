/*
 * Follows input from the raw axes and keys to the bike's controls: a test sets them on
 * world.input, runs a frame and reads what keyboardControls left in ControlHub. The button methods
 * are called on the reader directly and need no frame. GoogleTest builds a new world for each
 * test, but the rows of one table share it and must clear the input between them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bike/ControlHub.h"
#include "bike/InputNames.h"
#include "bike/keyboardControls.h"
#include "engine/loop/World.h"

using namespace engine;

namespace {

class InputHubTest : public ::testing::Test {
protected:
    InputHubTest() {
        world.BuildScene("game", [this](Scene& s) {
            Object* o = s.CreateObject("Controls");
            hub = o->AddComponent<ControlHub>();
            reader = o->AddComponent<keyboardControls>();
        });
        // Steering is read from the axis this string names; the tilt test swaps the name.
        hub->stringHorizontal = std::string(InputNames::kSteerArrows);
    }
    World world;
    ControlHub* hub = nullptr;
    keyboardControls* reader = nullptr;
};

struct Axis {
    std::string_view name;
    float value;
};

}  // namespace

TEST_F(InputHubTest, theReaderMapsTheNamedAxesOntoTheHub) {
    struct Case {
        const char* name;
        std::vector<Axis> axes;
        float vertical, horizontal, leanForward, leanSide;
        bool rearBrake, clutch;
    };
    // The rows sit close to the limits. A front brake of -0.2 gives the full -1 whatever the
    // throttle says, while 0 leaves the 0.8 alone; a rear brake of 0.99 is still off; leans of 1.4
    // and -2.5 end at 1 and -1.
    const Case cases[] = {
        {"throttle and steering pass through",
         {{"FIXO", 0.8f}, {"SetaHorizontal", -0.3f}},
         0.8f,
         -0.3f,
         0,
         0,
         false,
         false},
        {"front brake overrides the throttle",
         {{"FIXO", 0.8f}, {"FrontBrake", -0.2f}},
         -1.0f,
         0,
         0,
         0,
         false,
         false},
        {"front brake at 0 does not brake",
         {{"FIXO", 0.8f}, {"FrontBrake", 0.0f}},
         0.8f,
         0,
         0,
         0,
         false,
         false},
        {"half-pressed rear brake is not a brake", {{"RearBrake", 0.99f}}, 0, 0, 0, 0, false, false},
        {"fully pressed rear brake", {{"RearBrake", 1.0f}}, 0, 0, 0, 0, true, false},
        {"over-driven lean axes are clamped",
         {{"VerticalPiloto", 1.4f}, {"HorizontalPiloto", -2.5f}},
         0,
         0,
         1.0f,
         -1.0f,
         false,
         false},
        {"lean inside the range passes through",
         {{"VerticalPiloto", -0.4f}, {"HorizontalPiloto", 0.6f}},
         0,
         0,
         -0.4f,
         0.6f,
         false,
         false},
        {"any clutch travel holds the clutch", {{"Embreagem", 0.01f}}, 0, 0, 0, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Otherwise the 0.8 of an earlier throttle row would still be set when the rear brake rows
        // expect a Vertical of 0.
        world.input.ReleaseAll();
        for (const Axis& a : c.axes) world.input.SetAxis(a.name, a.value);
        world.Frame(0.02f);
        EXPECT_FLOAT_EQ(hub->Vertical, c.vertical);
        EXPECT_FLOAT_EQ(hub->Horizontal, c.horizontal);
        EXPECT_FLOAT_EQ(hub->VerticalMassShift, c.leanForward);
        EXPECT_FLOAT_EQ(hub->HorizontalMassShift, c.leanSide);
        EXPECT_EQ(hub->rearBrakeOn, c.rearBrake);
        EXPECT_EQ(hub->embreagem, c.clutch);
    }
}

TEST_F(InputHubTest, inTiltModeOnlyTheTiltAxisSteers) {
    hub->stringHorizontal = std::string(InputNames::kSteerTilt);
    // Both axes are driven at once: a sum would read 0.75, the wrong axis 1.
    world.input.SetAxis(InputNames::kSteerArrows, 1.0f);
    world.input.SetAxis(InputNames::kSteerTilt, -0.25f);
    world.Frame(0.02f);
    EXPECT_FLOAT_EQ(hub->Horizontal, -0.25f);
}

TEST_F(InputHubTest, theRestartKeysAreReadWhileHeld) {
    world.input.SetKey(InputNames::kRestartKey, true);
    world.Frame(0.02f);
    EXPECT_TRUE(hub->restartBike);
    EXPECT_FALSE(hub->fullRestartBike);
    // The next frame has to drop restartBike, so the flag follows the key and does not latch.
    world.input.SetKey(InputNames::kRestartKey, false);
    world.input.SetKey(InputNames::kFullRestartKey, true);
    world.Frame(0.02f);
    EXPECT_FALSE(hub->restartBike);
    EXPECT_TRUE(hub->fullRestartBike);
}

TEST_F(InputHubTest, theWheelieButtonSetsAndTheMirrorButtonFlips) {
    // Two calls tell setting from flipping: a flip would end at false.
    reader->grau();
    reader->grau();
    EXPECT_TRUE(hub->grau);
    reader->Retrovisor();
    EXPECT_TRUE(hub->retrovisor);
    reader->Retrovisor();
    EXPECT_FALSE(hub->retrovisor);
    reader->subirEdescer();
    EXPECT_TRUE(hub->subir_descer);
}
