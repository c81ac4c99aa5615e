/*
 * Places the rider's body, moves state between the live scene and the save record, and turns enter
 * and exit events into buttons or messages. Start builds the body first, then sets up the
 * phone-button check, then calls Load, which moves the rider with the body already attached.
 * InstanciarPersonagem swaps bodies and passes the new skeleton to PrepareWalker through
 * esqueleto. Save gathers values from the singletons into Save::CloudVariables and Load spreads
 * them back, each skipping a singleton that is absent. InteracaoPersonagem routes an event by
 * place to a handler, which then looks at who entered.
 */
#include "game/GameManager.h"

#include <algorithm>
#include <cmath>

#include "bike/BikeController.h"
#include "bike/Modificacoes_Bike.h"
#include "economy/LojaDeRoupa.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/platform/SettingsService.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/DATA.h"
#include "game/Interface.h"
#include "game/MensagemUniversal.h"
#include "rider/PersonVitalidade.h"
#include "rider/RiderRagdoll.h"
#include "rider/ThirdPersonCharacter.h"
#include "save/CloudSaveScript.h"
#include "save/CloudVariables.h"

namespace {

constexpr float kPhoneSpeedLimit = 10.0f;  // km/h
constexpr float kSavingNoticeSeconds = 5.0f;

// Compares with activeSelf first, so a call that changes nothing does not reach SetActive;
// VerificarInteracaoCelular repeats the same answer on many checks.
void SetShown(const engine::Ref<engine::Object>& o, bool shown) {
    if (o && o->activeSelf() != shown) o->SetActive(shown);
}

void Static(bool show, const char* text) {
    if (MensagemUniversal::Instance) MensagemUniversal::Instance->MensagemEstatica(show, show ? text : "");
}

// "Enter" shows, "Exit" hides; anything else leaves it.
void EnterShowsExitHides(const engine::Ref<engine::Object>& o, const std::string& acao) {
    if (acao == "Enter") SetShown(o, true);
    else if (acao == "Exit") SetShown(o, false);
}

void EnterMessageExitHides(const char* text, const std::string& acao) {
    if (acao == "Enter") Static(true, text);
    else if (acao == "Exit") Static(false, "");
}

}  // namespace

void GameManager::Start() {
    int id = 0;
    if (Save::CloudVariables* cv = Save::CloudVariables::Instance)
        id = cv->dadosSaves.dadosPlayer.IdPersonagem;
    InstanciarPersonagem(id);
    InvokeRepeating(&GameManager::VerificarInteracaoCelular, 0.1f, 1.0f);
    Load();
}

// Depth-first search that tests root before its children, so a parent wins over its descendants
// and an earlier child's branch over a later one's. An object already marked destroyed is passed
// over, though its children are still searched. Returns null when nothing carries the tag.
engine::Object* GameManager::FindTagIn(engine::Transform& root, const std::string& tag) {
    if (root.gameObject().CompareTag(tag) && !root.gameObject().destroyed()) return &root.gameObject();
    for (engine::Transform* c : root.children())
        if (engine::Object* o = FindTagIn(*c, tag)) return o;
    return nullptr;
}

// Needs Interface and its player object; without them nothing changes. The order matters: rescue
// the helmet holder, detach the old body, look up the animator, place the copy, then refresh
// esqueleto and the walker from it.
void GameManager::InstanciarPersonagem(int id) {
    Interface* ui = Interface::Instance;
    if (!ui || !ui->componentes.player) {
        engine::Log::Line("GameManager: no rider in the scene to place a body on");
        return;
    }
    engine::Transform& player = *ui->componentes.player;
    // The helmet holder hangs on the old body's head: take it off before that body goes, or it
    // would be destroyed with it.
    if (capacetes) capacetes->SetParent(&player, true);
    if (engine::Transform* old = ui->componentes.malhaPersonagem.get()) {
        // Out of the rider at once: until the end of the frame its bones, bearing the same names as
        // the new body's, would otherwise be found by the animator and the tag searches.
        old->SetParent(nullptr, true);
        old->gameObject().SetActive(false);
        world().Destroy(&old->gameObject());
    }
    // Cleared now so that, if no copy can be made below, the record does not go on pointing at the
    // body being destroyed.
    ui->componentes.malhaPersonagem = {};

    // Looked up after the old body has left the hierarchy and before the new one enters it, so the
    // animator found belongs to neither body.
    engine::Animator* animator = player.gameObject().GetComponentInChildren<engine::Animator>(true);
    const DATA* registry = DATA::Instance;
    // IdDoCorpo may substitute another entry: with ids 0 and 1 listed and IdDefault 1, asking for
    // 7 places body 1 and logs it, while the saved IdPersonagem stays 7.
    const int placed = registry ? registry->IdDoCorpo(id) : -1;
    if (placed != id)
        engine::Log::Line("GameManager: no body " + std::to_string(id) + "; placing body " +
                          std::to_string(placed));
    engine::Object* copy = nullptr;
    if (registry) {
        for (const Personagem& p : registry->personagems) {
            if (p.id != placed || !p.modelo) continue;
            engine::Object* made = world().Instantiate(p.modelo, &player);
            if (!made) continue;
            copy = made;
            copy->transform().SetPosition(player.position());
            copy->transform().SetRotation(player.rotation());
            if (animator) animator->SetAvatar(p.avatar);
        }
    }
    if (!copy) return;
    // Interface would find the body by its tag next frame; a second change in the same frame must
    // already see this one.
    ui->componentes.malhaPersonagem = engine::Ref<engine::Transform>(&copy->transform());
    // Only the new copy: the old body is still in the scene until the end of the frame.
    if (engine::Object* head = FindTagIn(copy->transform(), "Head"); head && capacetes) {
        capacetes->SetParent(&head->transform(), true);
        // Zeroing the local position puts the holder on the head's own origin instead of the
        // offset it had from the rider. A body with no "Head" leaves the holder on the rider.
        capacetes->SetLocalPosition({0.0f, 0.0f, 0.0f});
    }
    engine::Object* root = FindTagIn(copy->transform(), "Esqueleto");
    // Becomes an empty reference when the body has no such tag, so the old skeleton is not kept.
    // It must be set before PrepareWalker, which copies it into the walker.
    esqueleto = root ? engine::Ref<engine::Transform>(&root->transform()) : engine::Ref<engine::Transform>();
    PrepareWalker(player, animator);
    // The new skeleton starts animated, its bones still.
    if (PersonVitalidade::Instance) PersonVitalidade::Instance->DisableRagdoll(false);
}

// The walking character takes over the new body: its parts fetched again, the footstep cycle and
// the ground ray reset, the body upright, the new skeleton's bones handed to the animator.
void GameManager::PrepareWalker(engine::Transform& player, engine::Animator* animator) {
    ThirdPersonCharacter* walker = player.gameObject().GetComponent<ThirdPersonCharacter>();
    if (!walker) return;
    walker->m_Animator = engine::Ref<engine::Animator>(animator);
    walker->esqueleto = esqueleto;
    walker->m_AudioSource =
        engine::Ref<engine::AudioSource>(player.gameObject().GetComponent<engine::AudioSource>());
    walker->m_Body = engine::Ref<engine::Rigidbody>(player.gameObject().GetComponent<engine::Rigidbody>());
    walker->m_Capsule =
        engine::Ref<engine::CapsuleCollider>(player.gameObject().GetComponent<engine::CapsuleCollider>());
    walker->m_StepCycle = 0.0f;
    walker->m_NextStep = walker->m_StepCycle / 2.0f;
    if (walker->m_Body) walker->m_Body->SetConstraints(engine::kFreezeRotation);
    walker->m_OrigGroundCheckDistance = walker->m_GroundCheckDistance;
    // The new skeleton starts posed by the animator, not as a ragdoll.
    if (esqueleto) {
        if (auto* ragdoll = esqueleto->gameObject().GetComponent<RiderRagdoll>()) ragdoll->SetRagdoll(false);
        else RiderRagdoll::Switch(*esqueleto, false);
    }
    if (animator) animator->SetEnabled(true);
}

// Polled by the repeating call set up in Start, so the button can lag behind the speed by about a
// second. It hides only while riding above the limit: 10.0 km/h keeps it, 10.1 hides it, and with
// no motorcycle it stays shown.
void GameManager::VerificarInteracaoCelular() {
    Interface* ui = Interface::Instance;
    if (!ui) return;
    const BikeController* bike = BikeController::Instance;
    const bool hide = bike && bike->naMoto && bike->bikeSpeed > kPhoneSpeedLimit;
    SetShown(ui->controles.btnCelular, !hide);
}

// Matches exact place names and ignores any other comQuem. For quem "Moto", comQuem "Casa" and
// acao "Enter", the path is Casa, then EnterMessageExitHides, which shows the message about
// getting off.
void GameManager::InteracaoPersonagem(const std::string& quem, const std::string& comQuem,
                                      const std::string& acao) {
    if (comQuem == "PostoDeGasolina") PostoDeGasolina(quem, acao);
    else if (comQuem == "Casa") Casa(quem, acao);
    else if (comQuem == "Hospital") Hospital(quem, acao);
    else if (comQuem == "BarraquinhaDeLanche") BarraquinhaDeLanche(quem, acao);
}

// The reverse of the other places: here the vehicle gets the button and the walker gets the
// message.
void GameManager::PostoDeGasolina(const std::string& quem, const std::string& acao) {
    if (quem == "Player") {
        EnterMessageExitHides(
            "É necessario um veiculo para ser abastecido. \n Use o aplicativo de reboque no celular "
            "para trazer seu veiculo até voce.",
            acao);
    } else if (quem == "Moto" && Interface::Instance) {
        EnterShowsExitHides(Interface::Instance->postoDeGasolina.btnEntrar, acao);
    }
}

void GameManager::Casa(const std::string& quem, const std::string& acao) {
    if (quem == "Player" && Interface::Instance) {
        EnterShowsExitHides(Interface::Instance->casa.panelEntrar, acao);
    } else if (quem == "Moto") {
        EnterMessageExitHides(
            "Não é possivel entrar em casa com o veiculo. \n Desça do veiuclo para entrar em casa.", acao);
    }
}

void GameManager::Hospital(const std::string& quem, const std::string& acao) {
    if (quem == "Player" && Interface::Instance) {
        EnterShowsExitHides(Interface::Instance->hospitalUI.btn_entrarHospital, acao);
    } else if (quem == "Moto") {
        EnterMessageExitHides(
            "Não é possivel entrar no hospital com o veiculo. \n Desça do veiculo para entrar no hospital.",
            acao);
    }
}

void GameManager::BarraquinhaDeLanche(const std::string& quem, const std::string& acao) {
    if (quem == "Player" && Interface::Instance) {
        EnterShowsExitHides(Interface::Instance->barraquinhaDeLancheUI.btnEntrarBarraquinhaDeLanche, acao);
    } else if (quem == "Moto") {
        EnterMessageExitHides("Desça do veiculo para lanchar.", acao);
    }
}

void GameManager::AtivarDesativarMiniMap(const engine::Toggle& t) {
    if (Interface::Instance) SetShown(Interface::Instance->componentes.miniMap, t.isOn());
}

// Runs as a coroutine that Save starts and does not wait for. The label's reference is held in the
// coroutine and tested again after the wait, because the scene may have changed in those five
// seconds.
engine::Routine GameManager::Salvando() {
    engine::Ref<engine::Text> notice =
        Interface::Instance ? Interface::Instance->componentes.txtSave : engine::Ref<engine::Text>();
    if (notice) notice->SetEnabled(true);
    co_await engine::Wait{kSavingNoticeSeconds};
    if (notice) notice->SetEnabled(false);
}

namespace {

// Rebuilds the list in catalogue order, so a flag is tied to its item only by position: reordering
// a catalogue would hand saved ownership to other items.
template <class Item>
void SaveOwned(std::vector<bool>& flags, const std::vector<Item>& catalogue) {
    flags.clear();
    for (const Item& item : catalogue) flags.push_back(item.comprado);
}

// Copies only as many flags as both sides have. With 3 saved flags and 5 items, items 0 to 2 are
// set while 3 and 4 keep the comprado they had; surplus flags are ignored.
template <class Item>
void LoadOwned(const std::vector<bool>& flags, std::vector<Item>& catalogue) {
    const size_t n = std::min(flags.size(), catalogue.size());
    for (size_t i = 0; i < n; ++i) catalogue[i].comprado = flags[i];
}

constexpr float kDegreesPerRadian = 57.29577951f;

bool Finite(engine::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The motorcycle in play, when there is one (none between a sale and the next, or during a swap).
BikeController* BikeInPlay() {
    // Either the component or its object may be marked destroyed while Instance still points at
    // it, so both are tested.
    BikeController* bike = BikeController::Instance;
    return bike && !bike->destroyed() && !bike->gameObject().destroyed() ? bike : nullptr;
}

}  // namespace

// Keeps only the heading and drops pitch and roll, so a rider saved with a leaning motorcycle's
// rotation loads standing. A forward of (1, 0, 0) gives atan2(1, 0), which is 90 degrees about y.
// A forward whose x or z is not finite gives the identity.
engine::Quaternion GameManager::Upright(engine::Quaternion q) {
    const engine::Vector3 f = q.normalized() * engine::Vector3::forward();
    if (!std::isfinite(f.x) || !std::isfinite(f.z)) return engine::Quaternion::identity();
    // Looking straight up or down has no heading of its own: take the Euler reading's.
    const float heading = std::hypot(f.x, f.z) > 1e-4f ? std::atan2(f.x, f.z) * kDegreesPerRadian
                                                       : q.normalized().eulerAngles().y;
    return engine::Quaternion::Euler(0.0f, heading, 0.0f);
}

// Copies live state over the record, then has CloudVariables write it and returns that call's
// result. A missing source leaves its fields at their last stored values, so a partly built scene
// does not wipe them.
bool GameManager::Save() {
    Save::CloudVariables* cv = Save::CloudVariables::Instance;
    StartCoroutine(Salvando());
    if (!cv) {
        engine::Log::Line("GameManager: no save record in the scene; nothing saved");
        return false;
    }
    Save::DadosGame& game = cv->dadosSaves.dadosGame;
    Save::DadosPlayer& player = cv->dadosSaves.dadosPlayer;
    Interface* ui = Interface::Instance;
    if (ui && ui->componentes.Mapa) {
        game.MapaPosition = ui->componentes.Mapa->position();
        game.MapaRotation = ui->componentes.Mapa->rotation();
    }
    // World poses: the rider is parented to the store's turntable or the seat at times, and a
    // pose relative to those would put him somewhere else on loading.
    BikeController* bike = BikeInPlay();
    // While riding, the motorcycle's pose stands in for the rider's, moved one unit along the
    // world x axis so that he does not load at the same point. A motorcycle at (10, 0, 5) stores
    // (11, 0, 5).
    if (bike && bike->naMoto) {
        player.PlayerRotation = bike->transform().rotation();
        player.PlayerPosition = bike->transform().position() + engine::Vector3{1.0f, 0.0f, 0.0f};
    } else if (ui && ui->componentes.player) {
        player.PlayerPosition = ui->componentes.player->position();
        player.PlayerRotation = ui->componentes.player->rotation();
    }
    if (const PersonVitalidade* v = PersonVitalidade::Instance) {
        player.VidaPlayer = v->VidaAtual;
        player.EnergiaPlayer = v->EnergiaAtual;
        player.FomePlayer = v->FomeAtual;
        player.SedePlayer = v->SedeAtual;
    }
    if (Modificacoes_Bike* parts = Modificacoes_Bike::Instance; parts && !parts->destroyed())
        parts->SetarDados();
    // Between motorcycles the last stored id is kept.
    if (bike) player.IdDaMoto = static_cast<int>(bike->Moto);
    if (const LojaDeRoupa* loja = LojaDeRoupa::Instance) {
        SaveOwned(player.SaveCamisas, loja->camisas);
        SaveOwned(player.SaveShorts, loja->shorts);
        SaveOwned(player.SaveSapatos, loja->sapatos);
        SaveOwned(player.SaveCapacetes, loja->capacetes);
    }
    if (ui && ui->qualidades.sliderSensibilidade) {
        game.sensibilidade = ui->qualidades.sliderSensibilidade->value();
        if (applySensitivity) applySensitivity(game.sensibilidade);
    }
    return cv->Save();
}

void GameManager::Load() {
    Save::CloudVariables* cv = Save::CloudVariables::Instance;
    Interface* ui = Interface::Instance;
    if (cv) {
        const Save::DadosGame& game = cv->dadosSaves.dadosGame;
        const Save::DadosPlayer& player = cv->dadosSaves.dadosPlayer;
        // A position holding a NaN or an infinity is skipped together with its rotation, leaving
        // the object where the scene put it. The rider below gets the same treatment.
        if (ui && ui->componentes.Mapa && Finite(game.MapaPosition)) {
            ui->componentes.Mapa->SetPosition(game.MapaPosition);
            ui->componentes.Mapa->SetRotation(Upright(game.MapaRotation));
        }
        if (ui && ui->componentes.player && Finite(player.PlayerPosition)) {
            ui->componentes.player->SetPosition(player.PlayerPosition);
            ui->componentes.player->SetRotation(Upright(player.PlayerRotation));
        }
        if (PersonVitalidade* v = PersonVitalidade::Instance)
            v->ApplySaved(player.VidaPlayer, player.EnergiaPlayer, player.FomePlayer, player.SedePlayer);
        if (LojaDeRoupa* loja = LojaDeRoupa::Instance) {
            LoadOwned(player.SaveCamisas, loja->camisas);
            LoadOwned(player.SaveShorts, loja->shorts);
            LoadOwned(player.SaveSapatos, loja->sapatos);
            LoadOwned(player.SaveCapacetes, loja->capacetes);
        }
    }
    engine::SettingsStore& store = settings ? *settings : world().System<engine::SettingsService>().store();
    // Any value but 1 leaves the tutorial as it is; clearing the flag here keeps a later Load from
    // showing it again.
    if (store.GetInt(Save::CloudSaveScript::kIsFirstTime) == 1) {
        store.SetInt(Save::CloudSaveScript::kIsFirstTime, 0);
        if (ui) SetShown(ui->componentes.tutorialObjeto, true);
    }
    if (cv) {
        // The value goes to applySensitivity directly as well as to the slider, so it takes effect
        // even in a scene without the slider.
        const float sensibilidade = cv->dadosSaves.dadosGame.sensibilidade;
        if (ui && ui->qualidades.sliderSensibilidade)
            ui->qualidades.sliderSensibilidade->SetValue(sensibilidade);
        if (applySensitivity) applySensitivity(sensibilidade);
    }
    // The deliveries leaderboard takes QuantidadeEntregas once the leaderboard service exists.
}
