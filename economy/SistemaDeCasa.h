#pragma once
#include "engine/scene/Component.h"
#include "game/UpdateOrder.h"

namespace engine {
class Transform;
}
namespace Save {
struct DadosPlayer;
}

// The rider's house: shows the interior of his current grade when he enters and puts him inside,
// lets him sleep in bed (the eyes close for 10 s, the clock jumps 7 hours and energy refills, then
// they open for 10 s and an interstitial follows), leave, and renovate to the next grade when his
// level allows and he pays for it.
class SistemaDeCasa : public engine::SingleInstance<SistemaDeCasa> {
public:
    static constexpr float kSleepSeconds = 10.0f;  // each of closing and opening the eyes
    static constexpr float kSleepHours = 7.0f;
    static constexpr float kEyelidSeconds = 15.0f;  // the overlay's alpha moves by dt / 15
    static constexpr float kRestedEnergy = 80.0f;   // at or above this he is not sleepy

    float timerVitalidade = 0.0f;  // seconds of the sleep overlay, 0 to 10
    bool fechandoOlhos = false;    // eyes closing
    bool abrindoOlhos = false;     // eyes opening

    void Start() override;
    void Update() override;
    int UpdateOrder() const override { return UpdateOrder::kSleeping; }

    void AtivarCasa();
    void EntrarCasa();
    void SairCasa();
    void DesativarCasa();
    // Starts sleeping. Ignored while the eyes are still closing or opening.
    void Dormir();
    // Buys the grade on offer. Refused (nothing charged) when the house already is that grade.
    void ReformarCasa();
    // Offers the grade at this index of the house list, when the level allows it.
    void NovaCasa(int indice);
    // The rider reached the renovation spot: the grade after his, or the maximum-grade message.
    void OferecerReforma();

private:
    void FecharOlhos(float dt);
    void AbrirOlhos(float dt);
    // Puts the walking rider down at `at`, at rest.
    static void MoveRider(const engine::Transform* at);
    static Save::DadosPlayer* Player();
};
