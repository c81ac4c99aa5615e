/*
 * Checks the one-line riding display, first as text made from a controller's values and then as a
 * component that writes it to the HUD each frame. The controllers are disabled, so the numbers a
 * test sets are the ones shown.
 */
#include <gtest/gtest.h>

#include <string>

#include "bike/BikeController.h"
#include "bike/RidingReadout.h"
#include "engine/loop/World.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

TEST(RidingReadout, theLineShowsSpeedGearRpmAndFuelAsTheRiderReadsThem) {
    struct Case {
        const char* name;
        float speed;
        int gear;  // index: 0 is the first gear
        float rpm;
        float fuel;
        bool on;
        const char* line;
    };
    // Speed and rpm are rounded to whole numbers and fuel to one decimal: 69.04 gives 69, 7696.4
    // gives 7696 and 14.91 gives 14.9. Gear index 4 is shown as 5, and an rpm of -120 as 0. A
    // stopped engine adds a note at the end.
    const Case cases[] = {
        {"riding", 69.04f, 4, 7696.4f, 14.91f, true, "69 km/h   marcha 5   7696 rpm   gasolina 14.9 L"},
        {"at rest", 0.0f, 0, 0.0f, 15.0f, true, "0 km/h   marcha 1   0 rpm   gasolina 15.0 L"},
        {"engine braking below zero rpm", 3.0f, 0, -120.0f, 1.0f, true,
         "3 km/h   marcha 1   0 rpm   gasolina 1.0 L"},
        {"engine off", 0.0f, 0, 0.0f, 0.0f, false,
         "0 km/h   marcha 1   0 rpm   gasolina 0.0 L   motor desligado"},
    };
    World world;
    BikeController* bike = nullptr;
    world.BuildScene("readout", [&](Scene& s) {
        bike = s.CreateObject("Moto")->AddComponent<BikeController>();
        bike->SetEnabled(false);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bike->bikeSpeed = c.speed;
        bike->CurrentGear = c.gear;
        bike->EngineRPM = c.rpm;
        bike->gasolina = c.fuel;
        bike->ligada = c.on;
        EXPECT_EQ(RidingReadout::Line(*bike), c.line);
    }
}

TEST(RidingReadout, itWritesTheHudTextEveryFrameAndHidesThePanelWithNoMotorcycle) {
    World world;
    BikeController* bike = nullptr;
    Text* text = nullptr;
    Image* panel = nullptr;
    world.BuildScene("readout", [&](Scene& s) {
        bike = s.CreateObject("Moto")->AddComponent<BikeController>();
        // Frames run in this test, and an enabled controller would replace the speed set below
        // with that of its own dynamics.
        bike->SetEnabled(false);
        bike->ligada = true;
        Object* o = s.CreateObject("Leitura");
        o->AddComponent<RectTransform>();
        panel = o->AddComponent<Image>();
        text = s.CreateObject("Text", &o->transform())->AddComponent<Text>();
        text->fontSize = 22;
        // The readout gets its text and panel but no motorcycle; it has to find that by itself,
        // which is why the case without one matters.
        auto* r = o->AddComponent<RidingReadout>();
        r->texto = Ref<Text>(text);
        r->fundo = Ref<Image>(panel);
    });
    bike->bikeSpeed = 42.0f;
    world.Frame(0.02f);
    // The wording is covered by the test above, so comparing with Line checks only that the text
    // reaches the HUD.
    EXPECT_EQ(text->text, RidingReadout::Line(*bike));
    EXPECT_TRUE(panel->enabled());
    // The width is kept as a number, because the next frame resizes the same rectangle.
    const float width = panel->gameObject().GetComponent<RectTransform>()->sizeDelta.x;
    bike->ligada = false;  // the longer line widens the panel
    world.Frame(0.02f);
    EXPECT_GT(panel->gameObject().GetComponent<RectTransform>()->sizeDelta.x, width);

    world.Destroy(&bike->gameObject());
    // Two frames leave time for the destruction to take effect and for the readout to run once
    // more without a motorcycle.
    world.Frame(0.02f);
    world.Frame(0.02f);
    // The text is emptied as well as the panel hidden, since the last line would otherwise stay on
    // the screen.
    EXPECT_EQ(text->text, "");
    EXPECT_FALSE(panel->enabled());
}
