#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/Personagem.h"

namespace engine {
class SettingsStore;
}

// The one registry that lives for the whole run: the rider bodies, the choice of the scene after the
// start screen, the frame-rate cap and graphics quality, the chosen body and the experience rule.
class DATA : public engine::SingleInstance<DATA> {
public:
    static constexpr const char* kTag = "DATA";
    static constexpr int kFrameRateCap = 60;

    std::vector<Personagem> personagems;

    // Seams the scene builder fills:
    engine::SettingsStore* settings = nullptr;   // none: the game's settings store
    std::function<void(int nivel)> postarNivel;  // the level leaderboard; none: nothing is posted

    void Awake() override;
    void Start() override;

    // "Escolha_Personagem" while no rider was created on this device, else "CarregamentoGame".
    void VerificarQualCenaCarregar();
    void setPersonagemId(int IdPersonagem);
    void setIdDefault(int IdDefault);
    // Adds experience: at most one level per call.
    void setExp(int Exp);

    // The saved graphics quality; applied at start and again whenever a record is loaded or merged.
    void AplicarQualidade();
    // The body of `id`; an id no entry has falls back to IdDefault, then to body 0. Null only for an
    // empty registry.
    const Personagem* Corpo(int id) const;
    // The id actually placed for `id` (the fall-backs of Corpo); -1 for an empty registry.
    int IdDoCorpo(int id) const;

protected:
    // A second registry (the start scene entered again) never replaces the first.
    void PublishInstance() override;
};
