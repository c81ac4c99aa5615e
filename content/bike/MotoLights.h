#pragma once
#include <string>

#include "content/catalog/ContentProblem.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "save/Motos.h"

namespace quirandel::content {

// Which instruments a model's dashboard has.
struct DashboardSettings {
    engine::Vector3 position{0.0f, 1.1f, 0.55f};  // motorcycle-local; turns with the handlebar
    bool digital = false;                         // a digital panel on the HUD, switched with the engine
    bool speedDigits = false, gearLetter = false, rpmBar = false, fuelBar = false;
    bool speedNeedle = false, revNeedle = false, revNeedleReversed = false, fuelNeedle = false;
};

// The lamps of one motorcycle model, read from the "lights" section of motos/<Model>.json.
// Positions are in the motorcycle's local space; the left lamps mirror the right ones in x.
struct MotoLights {
    int blinkPeriodSteps = 40;
    engine::Vector3 headlight{0.0f, 0.98f, 0.68f};
    engine::Color bulbColor{1.0f, 0.93f, 0.75f, 1.0f};
    float beamRange = 45.0f, beamAngle = 55.0f, beamIntensity = 2.5f;
    float beamPitch = 6.0f;  // degrees the beam points below the horizon
    engine::Vector3 tailLight{0.0f, 0.87f, -0.72f};
    engine::Color tailColor{0.6f, 0.02f, 0.02f, 1.0f}, tailGlow{1.0f, 0.08f, 0.05f, 1.0f};
    engine::Vector3 frontBlinker{0.15f, 0.95f, 0.64f}, rearBlinker{0.13f, 0.85f, -0.69f};  // the right ones
    engine::Color blinkerColor{0.55f, 0.3f, 0.02f, 1.0f}, blinkerGlow{1.0f, 0.6f, 0.05f, 1.0f};
    DashboardSettings dashboard;
};

// Reads the "lights" section of <contentDir>/motos/<Model>.json into `out`. A missing or broken
// field keeps its default and is added to `problems` with the file and its path; never throws.
// Returns true when the section was read without a problem.
bool LoadMotoLights(const std::string& contentDir, Save::Motos model, MotoLights& out,
                    ContentProblems* problems);

// The lamps and dashboards of every model, for the content check: one line per problem.
std::string CheckMotoLights(const std::string& contentDir);

}  // namespace quirandel::content
