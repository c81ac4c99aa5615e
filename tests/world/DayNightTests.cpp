/*
 * Checks the game clock and the sky, lamps and phone that follow it. The hour and date live in the
 * saved record on one object, and the clock on another reads and changes them there, so tests set
 * an hour in the record, run a frame or call Step, and read the results. Frames of zero length let
 * things follow the hour without moving it. Build must come first in a ClockTest, since the
 * pointers are null until then.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/loop/World.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "save/CloudVariables.h"
#include "world/DayNightController.h"

using namespace engine;

TEST(DayNightClock, theTimeTextKeepsTheHourIn24HourFormAndRoundsTheMinutes) {
    struct Case {
        float hora;
        const char* text;
    };
    for (const Case& c : {Case{13.25f, "13 : 15 PM"}, Case{9.05f, "9 : 3 AM"}, Case{12.0f, "12 : 0 AM"},
                          Case{12.5f, "12 : 30 PM"}, Case{10.0f + 59.6f / 60.0f, "10 : 60 AM"},
                          Case{0.0f, "0 : 0 AM"}, Case{23.99f, "23 : 59 PM"}}) {
        EXPECT_EQ(DayNightController::TimeText(c.hora), c.text) << c.hora;
    }
}

namespace {

class ClockTest : public ::testing::Test {
protected:
    // Without the sky just the record and the clock exist. No frame is run here, which lets a test
    // change the record or hide the phone before the components start.
    void Build(bool withSky) {
        world.BuildScene("ceu", [&](Scene& s) {
            record = s.CreateObject("DATA")->AddComponent<Save::CloudVariables>();
            clock = s.CreateObject("Ceu")->AddComponent<DayNightController>();
            if (!withSky) return;
            Object* sun = s.CreateObject("Sol");
            light = sun->AddComponent<Light>();
            light->type = Light::Type::Directional;
            clock->sunLight = light;
            Object* stars = s.CreateObject("Estrelas");
            auto* r = stars->AddComponent<MeshRenderer>();
            r->mesh = Mesh::Primitive(PrimitiveType::Sphere);
            r->SetSharedMaterial(Material::Create("estrelas", {1, 1, 1, 1}));
            starMaterial = r->sharedMaterial().get();
            clock->starSpheres.push_back(&stars->transform());
            clock->cloudSpheres.push_back(&s.CreateObject("Nuvens")->transform());
            phone = s.CreateObject("Celular");
            clock->celular = phone;
            clock->timeTextCelular = phone->AddComponent<Text>();
            lamps = Material::Create("Luminarias");
            clock->streetLights = lamps;
        });
    }
    Save::DadosGame& game() { return record->dadosSaves.dadosGame; }

    World world;
    Save::CloudVariables* record = nullptr;
    DayNightController* clock = nullptr;
    Light* light = nullptr;
    Material* starMaterial = nullptr;
    Object* phone = nullptr;
    std::shared_ptr<Material> lamps;
};

}  // namespace

TEST_F(ClockTest, timeRunsAtTheDaySpeedAndRollsOverDaysMonthsAndYears) {
    Build(false);
    game().HoraAtual = 10.0f;
    // One second adds 0.001 hours at the default speed, so a full game day lasts 24000 s.
    clock->Step(game(), 1.0f);
    EXPECT_NEAR(game().HoraAtual, 10.001f, 1e-5f);

    struct Case {
        int dia, mes, ano;
        float hora, jump;
        int diaDepois, mesDepois, anoDepois;
        float horaDepois;
    };
    for (const Case& c : {Case{31, 12, 2020, 23.99f, 0.02f, 1, 1, 2021, 0.01f},
                          Case{31, 5, 2020, 23.99f, 0.02f, 1, 6, 2020, 0.01f},
                          Case{30, 2, 2021, 23.99f, 0.02f, 31, 2, 2021, 0.01f},   // every month has 31 days
                          Case{10, 4, 2020, 23.99f, 7.0f, 11, 4, 2020, 6.99f},    // sleeping across midnight
                          Case{10, 4, 2020, 20.0f, 53.0f, 11, 4, 2020, 1.0f}}) {  // a jump of days counts one
        game().DiaAtual = c.dia;
        game().MesAtual = c.mes;
        game().AnoAtual = c.ano;
        game().HoraAtual = c.hora;
        // Past 24 the hour wraps and the date moves on by one: 23.99 + 7 = 30.99 becomes 6.99 on
        // the next day, and 20 + 53 = 73 becomes 1. The zero-length frame adds no time of its own,
        // so the jump alone decides the result.
        clock->AddHours(c.jump);
        world.Frame(0.0f);
        EXPECT_EQ(game().DiaAtual, c.diaDepois) << c.dia << "/" << c.mes;
        EXPECT_EQ(game().MesAtual, c.mesDepois) << c.dia << "/" << c.mes;
        EXPECT_EQ(game().AnoAtual, c.anoDepois) << c.dia << "/" << c.mes;
        EXPECT_NEAR(game().HoraAtual, c.horaDepois, 1e-3f) << c.dia << "/" << c.mes;
    }
}

TEST_F(ClockTest, theClockOperationsChangeTheRecordAndRefuseWhatItCannotHold) {
    Build(false);
    clock->SetDate(31, 12, 2021);
    clock->SetTime(23.999f);
    // 0.02 s adds just 0.00002 hours, which keeps 23.999 short of midnight, so the date must hold
    // until AddHours goes over it.
    world.Frame(0.02f);
    EXPECT_EQ(game().DiaAtual, 31);
    clock->AddHours(0.01f);
    world.Frame(0.02f);
    EXPECT_EQ(game().DiaAtual, 1);
    EXPECT_EQ(game().MesAtual, 1);
    EXPECT_EQ(game().AnoAtual, 2022);
    // Each pair has one part out of range, and the year 1999 would show up if a call got through.
    for (auto [dia, mes] : {std::pair{0, 5}, std::pair{32, 5}, std::pair{5, 0}, std::pair{5, 13}})
        clock->SetDate(dia, mes, 1999);
    EXPECT_EQ(game().AnoAtual, 2022);
    for (float hora : {-1.0f, 24.0f, NAN}) clock->SetTime(hora);
    // The hour is still about 0.009, left from 23.999 + 0.01 - 24. A stored NaN would fail here
    // too, since it compares false with everything.
    EXPECT_LT(game().HoraAtual, 1.0f);
}

TEST_F(ClockTest, withoutSunCloudsOrStarsTheClockAndItsTextStillRun) {
    Build(false);
    game().HoraAtual = 13.25f;
    world.Frame(0.0f);
    EXPECT_EQ(clock->timeString, "13 : 15 PM");
    EXPECT_NEAR(game().MinutosAtual, 15.0f, 1e-3f);
}

TEST_F(ClockTest, thePhoneShowsTheTimeOnlyWhileItIsShown) {
    Build(true);
    game().HoraAtual = 9.05f;
    phone->SetActive(false);
    world.Frame(0.0f);
    EXPECT_EQ(clock->timeTextCelular->text, "");
    phone->SetActive(true);
    world.Frame(0.0f);
    EXPECT_EQ(clock->timeTextCelular->text, "9 : 3 AM");
}

TEST_F(ClockTest, theSunTurnsWithTheHourAndItsLightMovesAtTheDaySpeed) {
    Build(true);
    game().HoraAtual = 12.0f;
    light->intensity = 0.2f;
    auto& settings = world.System<RenderSettings>();
    settings.ambientIntensity = 0.8f;
    clock->Step(game(), 1.0f);
    // The sun turns 15 degrees an hour, a full circle in 24. At 12.001 the pitch is -(180.015 +
    // 90) = -270.015, the same as 89.985, which points almost straight down.
    EXPECT_FLOAT_EQ(clock->xValueOfSun, -(12.001f * 15.0f + 90.0f));
    // Straight down at noon.
    EXPECT_NEAR(light->transform().forward().y, -1.0f, 1e-3f);
    // At most 1 s x 0.001 x 10 per frame.
    EXPECT_NEAR(light->intensity, 0.21f, 1e-5f);
    EXPECT_NEAR(settings.ambientIntensity, 0.81f, 1e-5f);

    game().HoraAtual = 22.0f;
    clock->daySpeedMultiplier = 1.0f;  // so the light gets there in one frame
    // The light may now move by 0.1 x 1 x 10 = 1, more than the distance left, so both values land
    // exactly on their night levels. The hour becomes 22.1 and the pitch -421.5, the same as
    // -61.5, which tilts the light upwards.
    clock->Step(game(), 0.1f);
    EXPECT_FLOAT_EQ(light->intensity, 0.2f);
    EXPECT_FLOAT_EQ(settings.ambientIntensity, 0.8f);
    EXPECT_GT(light->transform().forward().y, 0.0f);  // below the horizon, shining up
}

TEST_F(ClockTest, streetLampsLightUpAtNightAndTheSkyDarkens) {
    Build(true);
    game().HoraAtual = 12.0f;
    world.Frame(0.0f);
    EXPECT_FALSE(lamps->emissionEnabled);
    // Copied by value, because later frames overwrite the setting.
    const Color noon = world.System<RenderSettings>().skyTopColor;
    game().HoraAtual = 18.0f;
    world.Frame(0.0f);
    EXPECT_TRUE(lamps->emissionEnabled);
    game().HoraAtual = 23.0f;
    world.Frame(0.0f);
    const Color night = world.System<RenderSettings>().skyTopColor;
    EXPECT_LT(night.b, noon.b * 0.3f);
    game().HoraAtual = 5.6f;
    world.Frame(0.0f);
    EXPECT_FALSE(lamps->emissionEnabled);
}

TEST_F(ClockTest, starsTwinkleByNightAndFadeByDay) {
    Build(true);
    game().HoraAtual = 22.0f;
    // Starts outside the twinkle range, so an alpha from 0.01 to 0.5 afterwards shows that the
    // frame set it.
    starMaterial->color.a = 1.0f;
    world.Frame(0.02f);
    Material& own = clock->starSpheres[0]->gameObject().GetComponent<MeshRenderer>()->material();
    EXPECT_GE(own.color.a, 0.01f);
    EXPECT_LE(own.color.a, 0.5f);
    EXPECT_FLOAT_EQ(clock->twinkleCounter, 1.0f - 0.02f * 0.001f * 5.0f);

    game().HoraAtual = 12.0f;
    own.color.a = 0.5f;
    clock->daySpeedMultiplier = 1.0f;
    world.Frame(0.01f);  // fraction 0.01 x 50 x 1 = 0.5 of the way to 0
    EXPECT_NEAR(own.color.a, 0.25f, 1e-4f);
}
