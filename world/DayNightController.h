#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/UpdateOrder.h"

namespace engine {
class Camera;
class Light;
class Material;
class Object;
class Text;
class Transform;
}  // namespace engine
namespace Save {
struct DadosGame;
}

// The game clock and the sky. The clock's values live in the save record (DadosGame), so they
// persist and other parts change them directly (sleeping adds hours); this advances them with real
// time, rolls days, months and years over, turns the sun, dims the light by night, turns the cloud
// and star domes, twinkles the stars, lights the street lamps at night and writes the time text.
class DayNightController : public engine::SingleInstance<DayNightController> {
public:
    float daySpeedMultiplier = 0.001f;    // game hours per real second
    engine::Ref<engine::Light> sunLight;  // may be absent
    engine::Ref<engine::Object> celular;  // the phone panel: the time text is written while it is shown
    engine::Ref<engine::Text> timeTextCelular;
    bool controlIntensity = true;         // dim the light by night
    std::string timeString = "00:00 AM";  // the last time text
    float xValueOfSun = 90.0f;            // the sun's angle, degrees
    std::vector<engine::Ref<engine::Transform>> cloudSpheres;
    float cloudRotationSpeed = 1.0f;
    // Star domes: each has a renderer whose material colour's alpha is the stars' visibility.
    std::vector<engine::Ref<engine::Transform>> starSpheres;
    float twinkleFrequency = 5.0f;  // rate at which the twinkle counter runs down
    float twinkleCounter = 0.0f;    // time left before the next twinkle
    float starRotationSpeed = 0.15f;
    engine::Ref<engine::Camera> cameraToFollow;  // the main camera when unset

    // The material shared by the street lamps: emissive by night, dark by day. May be absent.
    std::shared_ptr<engine::Material> streetLights;
    // The lights under those lamps, lit with their glow at night. Switched only when night begins
    // or ends, since there are hundreds.
    std::vector<engine::Ref<engine::Light>> streetLamps;

    void Update() override;
    int UpdateOrder() const override { return UpdateOrder::kClockAndSky; }

    // The clock text of an hour of the day: "13 : 15 PM" for 13.25 (the hour stays in 24-hour form).
    static std::string TimeText(float horaAtual);
    // Night is from 18 h to 5.5 h, both ends included.
    static bool IsNight(float horaAtual);
    // The sky's colours through the day: 0 at night, 1 in full day, smooth around dawn and dusk.
    static float Daylight(float horaAtual);

    // Operations on the clock of the live record (for sleeping, the phone and automation); they do
    // nothing without a record. AddHours takes effect, rolling over, on the next frame.
    void AddHours(float horas);
    void SetTime(float horaAtual);
    // A date outside the clock's range (day 1 to 31, month 1 to 12) is refused.
    void SetDate(int dia, int mes, int ano);

    // One frame of the clock and sky on `clock`, `dt` seconds of real time.
    void Step(Save::DadosGame& clock, float dt);

private:
    void UpdateSun(float hora, float dt);
    void UpdateClouds(float dt);
    void UpdateStars(float hora, float dt);
    void UpdateSky(float hora);
    void FollowCamera();
    void SwitchStreetLamps(bool night);

    int lampsLit_ = -1;  // the lamps' state last set: -1 not yet, 0 off, 1 on
};
