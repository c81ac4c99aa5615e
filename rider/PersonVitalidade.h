#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "game/UpdateOrder.h"

class RiderBody;
namespace Save {
struct DadosSave;
}

// The rider's four vitals (life, energy, hunger, thirst): run down with time, painted on the HUD
// with the level and experience bar; at no energy he falls asleep where he stands and is robbed, at
// no life he falls as a ragdoll, lies a while and wakes at the nearest respawn point with full
// vitals and a hospital bill.
class PersonVitalidade : public engine::SingleInstance<PersonVitalidade> {
public:
    static constexpr float kSleepSeconds = 10.0f;  // closing (and then opening) the eyes
    static constexpr float kSleepHours = 7.0f;
    static constexpr float kEnergyPerMinute = 0.14f;       // per game minute
    static constexpr float kMeterSecondsPerPoint = 50.0f;  // hunger and thirst, real seconds
    static constexpr float kMaxHospitalFee = 5000.0f;
    static constexpr float kMessageSeconds = 8.0f;
    static constexpr float kRobberyMessageSeconds = 10.0f;
    static constexpr float kMaxRobbery = 100.0f;
    // An empty meter costs this share of full life each game minute it stays empty.
    static constexpr float kStarvingPerMinute = 0.006f;
    static constexpr float kParchedPerMinute = 0.005f;

    float VidaCheia = 100.0f;
    float EnergiaCheia = 100.0f;
    float FomeCheia = 100.0f;  // 100: not hungry
    float SedeCheia = 100.0f;  // 100: not thirsty
    float VidaAtual = 100.0f;
    float EnergiaAtual = 100.0f;
    float FomeAtual = 100.0f;
    float SedeAtual = 100.0f;
    float timerVitalidade = 0.0f;  // seconds into falling asleep / waking, 0..10
    float t = 0.0f;                // the whole game minute at which energy next decays
    int32_t expAtual = 0;          // the experience shown on the HUD
    float menorDistancia = 0.0f;   // scratch of the respawn search
    float restTime = 5.0f;         // seconds lying dead before the respawn
    float timer = 0.0f;            // seconds left of the lie-down
    bool morreu = false;           // in ragdoll, waiting for the respawn

    // The body the death moves; none: the plain scene body.
    RiderBody* body = nullptr;
    // Filled by the job controller: cancels the job under way, at half its price.
    std::function<void()> onDeathDuringJob;
    // Filled by the advertising: an interstitial at a natural break.
    std::function<void()> showInterstitial;

    void Start() override;
    void Update() override;
    int UpdateOrder() const override { return UpdateOrder::kVitals; }

    // The saved vitals: they win over the full values of this component's own start, whichever
    // of the two runs first.
    void ApplySaved(float vida, float energia, float fome, float sede);

    // Despite the name, true switches the ragdoll on.
    void DisableRagdoll(bool active);
    // A forced ragdoll: lies restTime, then the respawn of a death.
    void RagDoll();
    void Morreu();
    void Restaurar();
    void Dormiu();

    // Setters of the current values (for the automation and the places that restore them).
    void SetVidaAtual(float v) { VidaAtual = v; }
    void SetEnergiaAtual(float v) { EnergiaAtual = v; }
    void SetFomeAtual(float v) { FomeAtual = v; }
    void SetSedeAtual(float v) { SedeAtual = v; }

    // The text of a vital: its share of full in whole percent, halves to even ("12%").
    static std::string Percent(float atual, float cheia);
    // The respawn point nearest `from` (ties to the earlier); -1 for an empty list.
    static int Nearest(const std::vector<engine::Vector3>& points, engine::Vector3 from,
                       float* distance = nullptr);
    // The hospital bill of a death with this balance (3 %, at most 5000, none without money).
    static float HospitalFee(float balance);
    // What a robbery of `drawn` takes from this balance: never more than he has.
    static float Robbery(float drawn, float balance);

private:
    void LieDown();
    void Respawn();
    void ChargeHospital();
    void SistemaDeVida();
    void SistemaDeEnergia();
    void SistemaDeFome();
    void SistemaDeSede();
    void AplicarBarras();
    void PaintExperience();
    void WakeUp();
    RiderBody& Body();
    Save::DadosSave* Record() const;
    float Dt() const;

    // Each game minute an empty meter costs life; the minute last seen.
    void EmptyMeters();

    bool saved_ = false;  // ApplySaved ran: the start keeps its values
    int lastMinute_ = -1;
    int32_t nivelMostrado_ = -1;
    int32_t necessarioMostrado_ = -1;
};
