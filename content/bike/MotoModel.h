#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/catalog/ContentProblem.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/physics/JointSpring.h"
#include "engine/physics/WheelFrictionCurve.h"
#include "save/Motos.h"

namespace quirandel::content {

// One wheel of a model, as its WheelCollider is set up.
struct WheelSettings {
    engine::Vector3 position{};  // collider centre in the motorcycle's local space (full compression)
    float radius = 0.3f;
    float suspensionDistance = 0.15f;
    engine::JointSpring spring{};
    float mass = 10.0f;
    float dampingRate = 0.25f;
    engine::WheelFrictionCurve forwardFriction = engine::WheelFrictionCurve::Forward();
    engine::WheelFrictionCurve sidewaysFriction = engine::WheelFrictionCurve::Sideways();
};

// The settings of one motorcycle model, read from data/motos/<Model>.json.
struct MotoModel {
    Save::Motos moto = Save::Motos::Mobilete;
    std::string displayName;
    float cilindrada = 0.0f;  // engine size, cc
    bool Motard = false, Chop = false, Sport = false;
    float crashAngle01 = 0, crashAngle02 = 0, crashAngle03 = 0, crashAngle04 = 0;
    float normalCoM = 0, CoMWhenCrahsed = 0;
    float frontBrakePower = 0, EngineTorque = 0, airRes = 0;
    float MaxEngineRPM = 0, EngineRedline = 0, MinEngineRPM = 0;
    bool ESP = false;
    std::vector<float> GearRatio;  // used only by a model of no family
    // Largest steering angle (deg) by speed (km/h); empty keeps the default curve.
    std::vector<std::pair<float, float>> steeringCurve;
    float tankLitres = 0;  // fuel of a new motorcycle
    // Body.
    float mass = 100, drag = 0, angularDrag = 0.05f;
    engine::Vector3 bodySize{0.3f, 0.4f, 1.2f}, bodyCenter{0, 0.7f, 0};
    WheelSettings front, rear;
    // Look.
    engine::Color paint = engine::Color::red(), frame = engine::Color::black(), seat = engine::Color::black();
};

// The file name (without extension) and display name of every model, in save order.
const char* MotoName(Save::Motos m);
std::optional<Save::Motos> MotoFromName(const std::string& name);

// Reads one model file. On failure returns false and sets `error` to "<file>: <path>: <problem>"
// lines; never throws.
bool LoadMotoModel(const std::string& file, MotoModel& out, std::string& error);
// Reads <contentDir>/motos/<Name>.json.
bool LoadMotoModel(const std::string& contentDir, Save::Motos m, MotoModel& out, std::string& error);

// Reads every model's file; returns the problems found (one line each), empty when all are sound.
std::string CheckMotoModels(const std::string& contentDir);
// The same for the content check: each problem with its file and the path inside it.
void CheckMotoModels(const std::string& contentDir, ContentProblems& problems);

}  // namespace quirandel::content
