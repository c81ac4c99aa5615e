/*
 * Reads and writes the chosen body, level and graphics quality straight in the record held by
 * Save::CloudVariables, so no copy is kept here and the body and experience setters do nothing
 * while that record is missing. The published instance survives scene changes, and a duplicate
 * destroys itself in Awake. Body lookups go through Corpo, whose fall-backs rely on the IdDefault
 * that setIdDefault stores.
 */
#include "game/DATA.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/loop/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/SettingsService.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/QualitySettings.h"
#include "save/CloudVariables.h"

namespace {

constexpr const char* kIsFirstTime = "IsFirstTime";
constexpr const char* kNewRiderScene = "Escolha_Personagem";
constexpr const char* kLoadingScene = "CarregamentoGame";

Save::DadosPlayer* Player() {
    return Save::CloudVariables::Instance ? &Save::CloudVariables::Instance->dadosSaves.dadosPlayer : nullptr;
}

int ClampToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

}  // namespace

void DATA::PublishInstance() {
    if (!Instance || Instance->destroyed()) Instance = this;
}

void DATA::Awake() {
    if (Instance != this) {
        world().Destroy(&gameObject());
        return;
    }
    world().DontDestroyOnLoad(&gameObject());
}

void DATA::Start() {
    if (Instance != this) return;
    world().System<engine::QualitySettings>().SetTargetFrameRate(kFrameRateCap);
    AplicarQualidade();
}

void DATA::AplicarQualidade() {
    if (!Save::CloudVariables::Instance) return;
    world().System<engine::QualitySettings>().SetLevel(
        Save::CloudVariables::Instance->dadosSaves.dadosGame.Qualidade);
}

void DATA::VerificarQualCenaCarregar() {
    // The local record has just been applied: its quality counts, not the one of the empty record.
    AplicarQualidade();
    engine::SettingsStore& store = settings ? *settings : world().System<engine::SettingsService>().store();
    const char* next = store.GetInt(kIsFirstTime) == 1 ? kNewRiderScene : kLoadingScene;
    if (!world().scenes.LoadSceneAsync(next)) engine::Log::Line(std::string("DATA: no scene named ") + next);
}

// Ids 0 and 1 also become IdDefault; another id, say 5, leaves IdDefault alone, so Corpo still has
// a fall-back if 5 is not listed.
void DATA::setPersonagemId(int IdPersonagem) {
    Save::DadosPlayer* p = Player();
    if (!p) return;
    p->IdPersonagem = IdPersonagem;
    if (IdPersonagem == 0 || IdPersonagem == 1) setIdDefault(IdPersonagem);
}

void DATA::setIdDefault(int IdDefault) {
    Save::DadosPlayer* p = Player();
    if (!p) return;
    p->IdDefault = IdDefault;
    if (p->IdPersonagem != IdDefault) p->IdPersonagem = IdDefault;
}

// Sums in 64 bits so the addition cannot overflow. With Nivel 1, Exp 20 and ExpNECESSARIO 25,
// adding 10 gives 30: Nivel becomes 2, Exp keeps the surplus 5, and the next threshold is 2 * 15 +
// 10 = 40.
void DATA::setExp(int Exp) {
    Save::DadosPlayer* p = Player();
    if (!p) return;
    const int64_t sum = static_cast<int64_t>(p->Exp) + Exp;
    if (sum < p->ExpNECESSARIO) {
        p->Exp = ClampToInt(sum);
    } else {
        p->Nivel = ClampToInt(static_cast<int64_t>(p->Nivel) + 1);
        if (postarNivel) postarNivel(p->Nivel);
        p->Exp = ClampToInt(sum - p->ExpNECESSARIO);
    }
    p->ExpNECESSARIO = ClampToInt(static_cast<int64_t>(p->Nivel) * 15 + 10);
}

// Tries id, then the saved IdDefault, then 0; the first entry with a matching id wins. Callers
// must handle null, which comes back when none of these ids is listed.
const Personagem* DATA::Corpo(int id) const {
    auto find = [this](int want) -> const Personagem* {
        for (const Personagem& p : personagems)
            if (p.id == want) return &p;
        return nullptr;
    };
    if (const Personagem* p = find(id)) return p;
    if (const Save::DadosPlayer* player = Player())
        if (const Personagem* p = find(player->IdDefault)) return p;
    return find(0);
}

int DATA::IdDoCorpo(int id) const {
    const Personagem* p = Corpo(id);
    return p ? p->id : -1;
}
