/*
 * Drives GameControllers with virtual joysticks and checks the pads it counts, the buttons it
 * names and the axis values it reads. A test attaches a joystick and changes its state, then Pump
 * carries the resulting SDL events into the sets held and pressed. Nothing the test changes is
 * visible in those sets until Pump has run.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/GameControllers.h"

using quirandel::app::GameControllers;

namespace {

// A controller plugged in and out through SDL's virtual joysticks, as a real one would be.
class GameControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // Where SDL cannot start these subsystems, the tests are skipped, not failed.
        if (SDL_Init(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) GTEST_SKIP() << SDL_GetError();
    }
    void TearDown() override { SDL_Quit(); }
    int Plug() {
        int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
        EXPECT_GE(index, 0) << SDL_GetError();
        return index;
    }
    void Pump() {
        // Takes over the virtual joystick's new state and queues its events, so that the loop
        // below finds them.
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) pads.HandleEvent(e, held, &pressed);
    }
    GameControllers pads;
    std::set<std::string> held, pressed;
};

}  // namespace

TEST_F(GameControllerTest, aControllerPluggedInWhilePlayingIsReadAndUnpluggingLetsGoOfItsButtons) {
    int index = Plug();
    ASSERT_GE(index, 0);
    Pump();
    ASSERT_EQ(pads.count(), 1u);
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    // Half of the way to the left: -16384 / 32768 = -0.5.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -16384);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_B, 1);
    Pump();
    std::map<std::string, float> analog;
    pads.ReadAxes(analog);
    EXPECT_NEAR(analog["padaxis:righttrigger"], 1.0f, 1e-3f);
    EXPECT_NEAR(analog["padaxis:leftx"], -0.5f, 1e-3f);
    EXPECT_TRUE(held.count("pad:b"));

    // A tap that is over before the next frame is still seen as a press.
    pressed.clear();
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_X, 1);
    // Without a Pump between the two writes, the release would overwrite the press before SDL
    // noticed it.
    Pump();
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_X, 0);
    Pump();
    EXPECT_FALSE(held.count("pad:x"));
    EXPECT_TRUE(pressed.count("pad:x"));

    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    Pump();
    EXPECT_EQ(pads.count(), 0u);
    EXPECT_FALSE(held.count("pad:b"));
    // Emptied so that values from the first read are not mistaken for axes of the pad that is
    // gone.
    analog.clear();
    pads.ReadAxes(analog);
    EXPECT_TRUE(analog.empty());
}

TEST_F(GameControllerTest, aControllerPluggedBeforeTheStartIsOpenedOnceThoughItsEventComesLater) {
    ASSERT_GE(Plug(), 0);
    pads.OpenAll();
    Pump();  // the added event arrives now
    EXPECT_EQ(pads.count(), 1u);
}
