#pragma once
#include "app/CameraPose.h"

namespace engine {
class World;
}

namespace quirandel::app {

// The views the renderer's pictures are checked on, in the built game scene: the motorcycle in the
// house's yard where the game starts, the crossing of Avenida Getúlio Vargas and Avenida dos
// Bandeirantes, the rider close up from the front, and the avenue at night with the street lamps,
// the windows and the headlight lit.
class FixedViews {
public:
    enum class View { Yard, Crossing, RiderCloseUp, NightStreet };
    static constexpr View kAll[] = {View::Yard, View::Crossing, View::RiderCloseUp, View::NightStreet};
    static const char* Name(View v);

    // Places the motorcycle and sets the light for the view; returns the camera. The yard is wherever
    // the motorcycle stands when called (the scene's start). Night stays once set.
    static CameraPose Arrange(engine::World& world, View v, int qualityLevel);
    // Dusk to dark: the sun down, a dim blue sky and ambient, and every lamp, window and headlight
    // glowing, as the day and night clock will set them.
    static void SetNight(engine::World& world);
};

}  // namespace quirandel::app
