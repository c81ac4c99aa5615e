/*
 * Advances the saved clock once a frame and derives the sun, sky, stars and lamps from the
 * resulting hour. Update hands the live record to Step, which settles hour, day, month and year
 * first and only then passes the hour to the helpers, so they all see the same moment. The setters
 * write only to the record; what is on screen follows at the next Step. Speeds are multiplied by
 * daySpeedMultiplier, so fades and rotations keep pace with game time.
 */
#include "world/DayNightController.h"

#include <cmath>

#include "engine/loop/World.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Text.h"
#include "save/CloudVariables.h"

using engine::Mathf;
using engine::Vector3;

namespace {

// The complement of IsNight: 5.5 and 18.0 themselves count as night. Change the two together.
bool IsDay(float hora) { return hora > 5.5f && hora < 18.0f; }

// Colours of the sky dome at noon and at midnight, and the warm horizon of dawn and dusk.
constexpr engine::Color kDayTop{0.35f, 0.55f, 0.9f, 1.0f};
constexpr engine::Color kDayHorizon{0.75f, 0.85f, 0.95f, 1.0f};
constexpr engine::Color kNightTop{0.01f, 0.02f, 0.06f, 1.0f};
constexpr engine::Color kNightHorizon{0.05f, 0.07f, 0.14f, 1.0f};
constexpr engine::Color kDuskHorizon{0.95f, 0.55f, 0.3f, 1.0f};
// The light the sky sheds on everything, scaled by the ambient intensity: grey by day, a dim blue
// by night, so the dark comes with the sky and the lamps stand out.
constexpr engine::Color kDayAmbient{0.5f, 0.5f, 0.5f, 1.0f};
constexpr engine::Color kNightAmbient{0.09f, 0.1f, 0.17f, 1.0f};

// Null for an empty reference or a dome without a renderer, so callers test the result.
engine::Material* StarMaterial(const engine::Ref<engine::Transform>& dome) {
    auto* r = dome ? dome->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
    return r ? &r->material() : nullptr;
}

}  // namespace

bool DayNightController::IsNight(float hora) { return hora >= 18.0f || hora <= 5.5f; }

float DayNightController::Daylight(float hora) {
    // The sun's height: up from 6 h to 18 h, highest at noon. Twilight spans a little either side.
    const float height = std::sin((hora - 6.0f) / 12.0f * Mathf::PI);
    // At 6 h the height is 0, which lies 0.3 of the way from -0.15 to 0.35; smoothing makes that
    // about 0.22.
    return Mathf::SmoothStep(0.0f, 1.0f, Mathf::InverseLerp(-0.15f, 0.35f, height));
}

std::string DayNightController::TimeText(float hora) {
    const float minutos = (hora - std::floor(hora)) * 60.0f;
    return std::to_string(static_cast<long long>(std::floor(hora))) + " : " +
           engine::NumberFormat::Format(minutos, "F0") + " " + (hora > 12.0f ? "PM" : "AM");
}

void DayNightController::AddHours(float horas) {
    if (auto* cv = Save::CloudVariables::Instance) cv->dadosSaves.dadosGame.HoraAtual += horas;
}

void DayNightController::SetTime(float hora) {
    auto* cv = Save::CloudVariables::Instance;
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!cv || !(hora >= 0.0f && hora < 24.0f)) return;
    cv->dadosSaves.dadosGame.HoraAtual = hora;
    cv->dadosSaves.dadosGame.MinutosAtual = (hora - std::floor(hora)) * 60.0f;
}

void DayNightController::SetDate(int dia, int mes, int ano) {
    auto* cv = Save::CloudVariables::Instance;
    if (!cv || dia < 1 || dia > 31 || mes < 1 || mes > 12) return;
    Save::DadosGame& g = cv->dadosSaves.dadosGame;
    g.DiaAtual = dia;
    g.MesAtual = mes;
    g.AnoAtual = ano;
}

void DayNightController::Update() {
    if (auto* cv = Save::CloudVariables::Instance) Step(cv->dadosSaves.dadosGame, world().time.deltaTime());
}

void DayNightController::Step(Save::DadosGame& clock, float dt) {
    clock.HoraAtual += dt * daySpeedMultiplier;
    // For example, 23.5 plus 10 slept hours is 33.5, which becomes 9.5 on the next day.
    if (clock.HoraAtual >= 24.0f) {
        // However far the hour jumped, one day passes.
        clock.HoraAtual = std::fmod(clock.HoraAtual, 24.0f);
        clock.DiaAtual += 1;
    }
    // Day is rolled before month and month before year, so 31/12 becomes 1/1 of the next year
    // within one frame. Every month has 31 days.
    if (clock.DiaAtual >= 32) {
        clock.DiaAtual = 1;
        clock.MesAtual += 1;
    }
    if (clock.MesAtual >= 13) {
        clock.MesAtual = 1;
        clock.AnoAtual += 1;
    }
    const float hora = clock.HoraAtual;
    UpdateSun(hora, dt);
    UpdateClouds(dt);
    UpdateStars(hora, dt);
    UpdateSky(hora);
    FollowCamera();

    // Minutes are derived from the hour each frame, so a change to MinutosAtual alone does not
    // last.
    clock.MinutosAtual = (hora - std::floor(hora)) * 60.0f;
    timeString = TimeText(hora);
    if (celular && celular->activeInHierarchy() && timeTextCelular) timeTextCelular->text = timeString;
}

void DayNightController::UpdateSun(float hora, float dt) {
    if (!sunLight) return;
    // 15 degrees an hour makes a full turn in 24. Noon gives -270, the same as 90, which points
    // the light straight down.
    xValueOfSun = -(hora * 15.0f + 90.0f);
    // Turned about its own right axis, in its parent's frame, so a sun under a turned pivot keeps
    // its bearing across the sky.
    engine::Transform& sun = sunLight->transform();
    sun.SetLocalEulerAngles(sun.localRotation() * Vector3::right() * xValueOfSun);
    if (!controlIntensity) return;
    // At the default speed this is 0.01 per real second, so the sun takes about 80 seconds to go
    // from 1.0 to 0.2.
    const float step = dt * daySpeedMultiplier * 10.0f;
    auto& settings = world().System<engine::RenderSettings>();
    const bool day = IsDay(hora);
    sunLight->intensity = Mathf::MoveTowards(sunLight->intensity, day ? 1.0f : 0.2f, step);
    settings.ambientIntensity = Mathf::MoveTowards(settings.ambientIntensity, day ? 1.0f : 0.8f, step);
}

void DayNightController::UpdateClouds(float dt) {
    for (auto& dome : cloudSpheres)
        if (dome) dome->Rotate(Vector3::forward(), cloudRotationSpeed * daySpeedMultiplier * dt);
}

void DayNightController::UpdateStars(float hora, float dt) {
    // Also protects the random pick below, which needs at least one dome to index.
    if (starSpheres.empty()) return;
    for (auto& dome : starSpheres) {
        if (!dome) continue;
        dome->Rotate(Vector3::forward(), starRotationSpeed * daySpeedMultiplier * dt);
        if (engine::Material* m = StarMaterial(dome); m && IsDay(hora))
            m->color.a = Mathf::Lerp(m->color.a, 0.0f, dt * 50.0f * daySpeedMultiplier);
    }
    const auto& picked =
        starSpheres[static_cast<size_t>(world().random.Range(0, static_cast<int>(starSpheres.size())))];
    // A twinkle gives one dome a new brightness and refills the counter, which at the defaults
    // drains in about 200 real seconds. It drains by day too, but only night starts a twinkle.
    if (twinkleCounter <= 0.0f && IsNight(hora)) {
        twinkleCounter = 1.0f;
        if (engine::Material* m = StarMaterial(picked)) m->color.a = world().random.Range(0.01f, 0.5f);
    }
    if (twinkleCounter > 0.0f) twinkleCounter -= dt * daySpeedMultiplier * twinkleFrequency;
}

void DayNightController::UpdateSky(float hora) {
    const float light = Daylight(hora);
    auto& settings = world().System<engine::RenderSettings>();
    settings.skyTopColor = engine::Color::Lerp(kNightTop, kDayTop, light);
    settings.ambientColor = engine::Color::Lerp(kNightAmbient, kDayAmbient, light);
    // Peaks at 1 when light is 0.5 and falls to 0 at full day and full night, so the warm tint
    // covers at most 60% of the horizon colour.
    const float dusk = 1.0f - std::fabs(2.0f * light - 1.0f);
    settings.skyHorizonColor = engine::Color::Lerp(engine::Color::Lerp(kNightHorizon, kDayHorizon, light),
                                                   kDuskHorizon, dusk * 0.6f);
    if (streetLights) streetLights->emissionEnabled = IsNight(hora);
    SwitchStreetLamps(IsNight(hora));
}

void DayNightController::SwitchStreetLamps(bool night) {
    // The initial -1 equals neither state, so the first call always sets every lamp. A lamp added
    // to the list later keeps its own state until the next change.
    if (lampsLit_ == static_cast<int>(night)) return;
    lampsLit_ = static_cast<int>(night);
    for (const engine::Ref<engine::Light>& lamp : streetLamps)
        if (lamp) lamp->SetEnabled(night);
}

void DayNightController::FollowCamera() {
    // The frame that finds the camera only stores it; following starts on the next one. While none
    // is found, the lookup repeats every frame.
    if (!cameraToFollow) {
        cameraToFollow = engine::Camera::Main(world());
        return;
    }
    if (cameraToFollow->isActiveAndEnabled()) transform().SetPosition(cameraToFollow->transform().position());
}
