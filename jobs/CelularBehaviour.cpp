/*
 * Carries out the phone's button actions and keeps its screen current. Start copies the saved
 * name, control mode and quality to the screen; Update then refreshes the battery, advances a
 * turning casino wheel and picks the loan screen. Most buttons are thin wrappers over one shared
 * routine per subject, such as TrabalharEm for jobs or setDestino for the GPS. Rides and loans
 * take two steps, an offer held in members and then a confirmation that uses it. The screen,
 * wallet, save record and GPS are singletons looked up at each use, and a step whose singleton is
 * absent is skipped.
 */
#include "jobs/CelularBehaviour.h"

#include <cmath>

#include "bike/BikeController.h"
#include "bike/ControlHub.h"
#include "bike/InputNames.h"
#include "economy/CoinSystem_Save.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Device.h"
#include "engine/platform/SettingsService.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/EscolhaPersonagem.h"
#include "game/GameManager.h"
#include "game/Interface.h"
#include "game/MensagemUniversal.h"
#include "save/CloudConnection.h"
#include "save/CloudSaveScript.h"
#include "save/CloudVariables.h"
#include "world/GPS.h"

namespace {

constexpr float kBatteryReadSeconds = 1.0f;

// Calls SetActive only on a real change, so it can be used repeatedly at no cost; an empty
// reference is ignored.
void Show(const engine::Ref<engine::Object>& o, bool shown) {
    if (o && o->activeSelf() != shown) o->SetActive(shown);
}

bool Shown(const engine::Ref<engine::Object>& o) { return o && o->activeSelf(); }

void SetText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (t) t->text = text;
}

// A borrowed pointer into the CloudVariables singleton: fetch it again for each use rather than
// keeping it. Null when there is no instance.
Save::DadosSave* Record() {
    return Save::CloudVariables::Instance ? &Save::CloudVariables::Instance->dadosSaves : nullptr;
}

// Treats a destroyed wallet that is still registered as no wallet, so callers need just one null
// test.
CoinSystem_Save* Wallet() {
    CoinSystem_Save* w = CoinSystem_Save::Instance;
    return w && !w->destroyed() ? w : nullptr;
}

// The nearest place to `from` in list order: a later place wins only when strictly nearer. False
// for an empty list (or one without a live place).
bool Nearest(const std::vector<CelularBehaviour::Place>& lista, engine::Vector3 from, float& menor,
             CelularBehaviour::Place& destino, float& distancia) {
    // The first live place is taken whatever `menor` held before, so a value left from an earlier
    // search cannot hide a result. With distances 30, 20, 20 the second place wins.
    bool found = false;
    for (const CelularBehaviour::Place& p : lista) {
        if (!p) continue;
        // Overwritten for each live place, so on return it is the distance of the last one
        // examined; the winner's distance is in `menor`.
        distancia = engine::Vector3::Distance(p->position(), from);
        if (!found || distancia < menor) {
            menor = distancia;
            destino = p;
            found = true;
        }
    }
    // On false, `menor`, `destino` and `distancia` are as the caller passed them.
    return found;
}

}  // namespace

void CelularBehaviour::Start() {
    Interface* ui = Interface::Instance;
    Save::DadosSave* record = Record();
    if (!ui || !record) return;
    SetText(ui->celular.nome, record->dadosPlayer.NomeJogador);
    const int mode = record->dadosGame.ControlesMode;
    // The saved number is checked here because ModoDeControle uses it as an array index unchecked.
    if (mode >= 0 && mode <= 2) {
        const engine::Ref<engine::Toggle> toggles[3] = {
            ui->controles.toggleInclinacao, ui->controles.toggleGuidao, ui->controles.toggleSetas};
        // Set without notifying, so the toggle's own handler does not run; the mode is applied
        // once, by the direct call that follows.
        if (toggles[mode]) toggles[mode]->SetIsOnWithoutNotify(true);
        ModoDeControle(mode);
    }
    const engine::Ref<engine::Toggle> qualities[3] = {ui->qualidades.toggleBaixa, ui->qualidades.toggleMedia,
                                                      ui->qualidades.toggleAlta};
    const int q = record->dadosGame.Qualidade;
    // Marks the matching toggle only; the render level is set in Qualidades. A number outside 0 to
    // 2 leaves the toggles as they are.
    if (q >= 0 && q <= 2 && qualities[q]) qualities[q]->SetIsOnWithoutNotify(true);
    MostrarCreditos();
}

void CelularBehaviour::Update() {
    const float level = NivelBateria();
    // The texts are rebuilt only when the level differs from the last one handled, not every
    // frame.
    if (level != valorantigoBateria) {
        if (Interface* ui = Interface::Instance) {
            // A machine without a battery (level -1) runs on mains: a full gauge and no percent,
            // rather than "-100%".
            const bool semBateria = level < 0.0f;
            SetText(ui->celular.txt_porcentagemBateria,
                    semBateria ? std::string() : engine::NumberFormat::ToString(level * 100.0f) + "%");
            if (ui->celular.img_bateria) ui->celular.img_bateria->SetFillAmount(semBateria ? 1.0f : level);
        }
        valorantigoBateria = level;
    }
    if (_boolCasino) Casino();
    if (Interface* ui = Interface::Instance) {
        const Classes::Celular& c = ui->celular;
        // An open loan panel with none of its three screens showing has just been opened.
        // calcularEmprestimo shows one of them, which makes this condition false from the next
        // frame; without a wallet it shows none and is tried again.
        if (Shown(c.panelEmprestimo) && !Shown(c.primeiraTela) && !Shown(c.segundaTela) &&
            !Shown(c.terceiraTela))
            calcularEmprestimo();
    }
}

float CelularBehaviour::NivelBateria() {
    if (bateria) return bateria();
    // The machine's battery is a file read: once a second is plenty for a level that moves slowly.
    bateriaRelogio_ -= world().time.deltaTime();
    // The starting value -2 forces a read on the first call. -1 is a real reading (no battery), so
    // the limit lies between the two and a machine without a battery is still read just once a
    // second.
    if (bateriaLida_ < -1.5f || bateriaRelogio_ <= 0.0f) {
        bateriaLida_ = engine::Device::BatteryLevel();
        bateriaRelogio_ = kBatteryReadSeconds;
    }
    return bateriaLida_;
}

void CelularBehaviour::Mensagem(const std::string& text, float seconds) const {
    if (MensagemUniversal* m = MensagemUniversal::Instance; m && !m->destroyed()) m->Mensagem(text, seconds);
}

bool CelularBehaviour::Entregando() const {
    return Interface::Instance && Interface::Instance->targetGPS.entregando;
}

// ---- Settings ----

void CelularBehaviour::ModoDeControle(int mode) {
    Interface* ui = Interface::Instance;
    if (!ui) return;
    const engine::Ref<engine::Object> sets[3] = {ui->controles.controlesInclinacao,
                                                 ui->controles.controlesGuidao, ui->controles.controlesSetas};
    setActiveControles(sets[mode]);
    if (Save::DadosSave* record = Record()) record->dadosGame.ControlesMode = mode;
    if (ControlHub::Instance)
        ControlHub::Instance->stringHorizontal = std::string(InputNames::kSteerAxisOfMode[mode]);
}

void CelularBehaviour::BikeInclinacao() { ModoDeControle(0); }
void CelularBehaviour::BikeSeta() { ModoDeControle(1); }
void CelularBehaviour::BikeSetaAntiga() { ModoDeControle(2); }

void CelularBehaviour::setActiveControles(const engine::Ref<engine::Object>& controleAtual) {
    // All three sets are hidden before the chosen one is shown, so no more than one stays visible;
    // an empty reference leaves them all hidden.
    if (Interface* ui = Interface::Instance) {
        Show(ui->controles.controlesSetas, false);
        Show(ui->controles.controlesGuidao, false);
        Show(ui->controles.controlesInclinacao, false);
    }
    Show(controleAtual, true);
}

void CelularBehaviour::Qualidades(int i) {
    world().System<engine::QualitySettings>().SetLevel(i);
    if (Save::DadosSave* record = Record()) record->dadosGame.Qualidade = i;
}

// ---- Job apps ----

void CelularBehaviour::TrabalharEm(Trabalhos::Works kind) {
    Interface* ui = Interface::Instance;
    if (!ui) return;
    if (ui->targetGPS.entregando) {
        Mensagem(kind == Trabalhos::IMototaxi ? "Você já esta realizando uma viagem"
                                              : "Você já esta realizando uma entrega",
                 2.0f);
        return;
    }
    float price = 0.0f;
    if (pedirTrabalho) {
        price = pedirTrabalho(kind);
    } else if (Trabalhos* jobs = Trabalhos::Instance; jobs && !jobs->destroyed()) {
        // getTrabalho comes first: the price of the new job is read from `pagamento` after it.
        jobs->getTrabalho(kind);
        price = jobs->pagamento;
    }
    // No price means no job was given, so the app's texts stay as they were. Written as a negated
    // test, it stops on NaN as well as on zero and negatives.
    if (!(price > 0.0f)) return;
    Classes::Celular& c = ui->celular;
    const std::string valor = engine::NumberFormat::Format(price, "N");
    switch (kind) {
        case Trabalhos::Eats:
            SetText(c.valorEats, valor);
            SetText(c.mensagemEats, "Busque a encomenda no local indicado no Minimap.");
            break;
        case Trabalhos::Cedex:
            SetText(c.valorCedex, valor);
            SetText(c.mensagemCedex, "Busque o pacote no local indicado no Minimap.");
            break;
        case Trabalhos::IMototaxi:
            SetText(c.valorIMotoTaxi, valor);
            SetText(c.mensagemIMotoTaxi, "Busque o passageiro no local indicado no Minimap.");
            break;
    }
}

void CelularBehaviour::trabalharEats() { TrabalharEm(Trabalhos::Eats); }
void CelularBehaviour::trabalharCedex() { TrabalharEm(Trabalhos::Cedex); }
void CelularBehaviour::trbalharIMototaxi() { TrabalharEm(Trabalhos::IMototaxi); }

// ---- GPS destinations ----

void CelularBehaviour::setDestino(const std::vector<Place>& lista) {
    if (Entregando()) {
        Mensagem("Não é possivel utilizar o GPS enquanto realiza uma entrega.", 3.0f);
        return;
    }
    Interface* ui = Interface::Instance;
    if (!ui || !ui->componentes.player) return;
    // Leaving on false matters: destinoGPS may be empty and is dereferenced below. A route already
    // showing is left alone.
    if (!Nearest(lista, ui->componentes.player->position(), menorDistanciaGPS, destinoGPS, distanciaGPS))
        return;
    if (GPS* gps = GPS::Instance; gps && !gps->destroyed()) gps->LigarGPS(*destinoGPS);
}

void CelularBehaviour::setDestinoCasa() {
    if (Interface::Instance) setDestino(Interface::Instance->targetGPS.casas);
}
void CelularBehaviour::setDestinoHospital() {
    if (Interface::Instance) setDestino(Interface::Instance->targetGPS.hospitais);
}
void CelularBehaviour::setDestinoBarraquinha() {
    if (Interface::Instance) setDestino(Interface::Instance->targetGPS.barraquinhasDeLanches);
}
void CelularBehaviour::setDestinoGaragem() {
    if (Interface::Instance) setDestino(Interface::Instance->targetGPS.garagens);
}
void CelularBehaviour::setDestinoPosto() {
    if (Interface::Instance) setDestino(Interface::Instance->targetGPS.postosDeGasolinas);
}
void CelularBehaviour::setDestinoOficina() {
    if (Interface::Instance) setDestino(Interface::Instance->targetGPS.oficinas);
}
void CelularBehaviour::setDestinoLojaDeRoupa() {
    if (Interface::Instance) setDestino(Interface::Instance->targetGPS.lojasDeRoupas);
}
void CelularBehaviour::setDestinoRuaDoGrau() {
    if (Interface::Instance) setDestino(Interface::Instance->targetGPS.ruasDoGrau);
}

// There is a single target here, so no search is made and destinoGPS keeps the last place found by
// setDestino.
void CelularBehaviour::setDestinoMoto() {
    if (Entregando()) {
        Mensagem("Não é possivel utilizar o GPS enquanto realiza uma entrega.", 3.0f);
        return;
    }
    Interface* ui = Interface::Instance;
    GPS* gps = GPS::Instance;
    if (ui && ui->componentes.moto && gps && !gps->destroyed()) gps->LigarGPS(*ui->componentes.moto);
}

void CelularBehaviour::finalizarGPS() {
    // Returns without a message, so closing the GPS app cannot switch off a delivery's route.
    if (Entregando()) return;
    distanciaGPS = 0.0f;
    menorDistanciaGPS = 10000000.0f;
    if (GPS* gps = GPS::Instance; gps && !gps->destroyed()) gps->DesligarGPS();
}

// ---- Ride, tow and the rest ----

void CelularBehaviour::IrCasa() {
    if (Interface::Instance) CalcularDistanciaUB(Interface::Instance->targetGPS.casas);
}

void CelularBehaviour::IrGaragem() {
    if (Interface::Instance) CalcularDistanciaUB(Interface::Instance->targetGPS.garagens);
}

// Makes a ride offer: finds the nearest place, prices it and opens the charge panel. Nothing is
// paid and nobody moves until Confirmar.
void CelularBehaviour::CalcularDistanciaUB(const std::vector<Place>& destinos) {
    Interface* ui = Interface::Instance;
    if (!ui || !ui->componentes.player) return;
    // Every search starts afresh, so an offer for the garage is never priced for a nearer house
    // found by an earlier search.
    destinoUB = {};
    menorDistanciaUB = 1000000.0f;
    const engine::Vector3 rider = ui->componentes.player->position();
    // With no live place destinoUB stays empty, which Confirmar reads as no offer.
    if (!Nearest(destinos, rider, menorDistanciaUB, destinoUB, distanciaUB)) return;
    // A base of 5 plus 1 for each 100 units in a straight line: a place 1500 units away costs 15 +
    // 5 = 20. The price is fixed here, so walking on before confirming does not change it.
    valorViagemUB = engine::Vector3::Distance(destinoUB->position(), rider) / 100.0f + 5.0f;
    Show(ui->celular.panelCobrancaUB, true);
    SetText(ui->celular.txtValorUB, engine::NumberFormat::Format(valorViagemUB, "N"));
}

void CelularBehaviour::Confirmar() {
    Interface* ui = Interface::Instance;
    // No offer (none made, or the last one was taken or dropped): nothing to confirm.
    if (!ui || !destinoUB || !ui->componentes.player) return;
    // The offer is kept on this refusal, so the player can get off and confirm again.
    if (BikeController* bike = BikeController::Instance; bike && !bike->destroyed() && bike->naMoto) {
        Mensagem("Não é possivel realizar viagem em cima da Moto.", 3.5f);
        return;
    }
    if (CoinSystem_Save* wallet = Wallet()) wallet->RemoverVombroCoin(valorViagemUB);
    ui->componentes.player->SetPosition(destinoUB->position());
    distanciaUB = 0.0f;
    menorDistanciaUB = 10000000.0f;
    // Cleared after the move, which still needs it. With no offer left, a second press of the
    // button neither charges nor moves the player.
    destinoUB = {};
    Mensagem("Viagem realizada com sucesso, obrigado por utilizar nossos serviços.", 3.5f);
}

void CelularBehaviour::Cancelar() {
    distanciaUB = 0.0f;
    menorDistanciaUB = 10000000.0f;
    destinoUB = {};
}

void CelularBehaviour::reboque() {
    Interface* ui = Interface::Instance;
    // Without a motorcycle (or a place to bring it) there is nothing to tow and nothing to pay.
    if (!ui || !ui->componentes.moto || !ui->componentes.pontoDoReboque) return;
    if (CoinSystem_Save* wallet = Wallet()) wallet->RemoverVombroCoin(kCustoReboque);
    engine::Transform& moto = *ui->componentes.moto;
    moto.SetPosition(ui->componentes.pontoDoReboque->position());
    // Moving the transform does not stop the body: without this the motorcycle would arrive with
    // the speed and spin it had before the tow.
    if (auto* body = moto.gameObject().GetComponent<engine::Rigidbody>()) {
        body->SetVelocity({});
        body->SetAngularVelocity({});
    }
}

void CelularBehaviour::IrZero() {
    if (Interface* ui = Interface::Instance; ui && ui->componentes.player)
        ui->componentes.player->SetPosition({0.0f, 0.0f, 0.0f});
}

void CelularBehaviour::ShowRankLevel() {
    // Uses the cloud save's own settings store when it has one, so the board is looked up where
    // that script keeps its settings; otherwise the game's store.
    Save::CloudSaveScript* save = Save::CloudSaveScript::Instance;
    engine::SettingsStore& store =
        save && save->settings ? *save->settings : world().System<engine::SettingsService>().store();
    Save::CloudSaveScript::ShowLeaderboardsUI(Save::CloudConnection::LevelBoard(store));
}

void CelularBehaviour::ShowRankEntregas() {
    Save::CloudSaveScript* save = Save::CloudSaveScript::Instance;
    engine::SettingsStore& store =
        save && save->settings ? *save->settings : world().System<engine::SettingsService>().store();
    Save::CloudSaveScript::ShowLeaderboardsUI(Save::CloudConnection::DeliveriesBoard(store));
}

void CelularBehaviour::SeletorPersonagem() {
    // Saved before the scene load is requested, while this scene's state is still there to be
    // written.
    if (GameManager* gm = GameManager::Instance; gm && !gm->destroyed()) gm->Save();
    world().scenes.LoadSceneAsync(EscolhaPersonagem::kSceneName);
}

void CelularBehaviour::AbrirPagina(const char* key, const char* padrao) {
    engine::SettingsStore& store = settings ? *settings : world().System<engine::SettingsService>().store();
    const std::string url = store.GetString(key, padrao);
    // A caller-supplied opener takes over completely; the failure message below belongs to the
    // device's browser alone.
    if (abrirPagina) {
        abrirPagina(url);
        return;
    }
    if (!engine::Device::OpenUrl(url).ok) Mensagem("Não foi possível abrir a página.", 3.0f);
}

void CelularBehaviour::youtube() { AbrirPagina(kPaginaVideos, kPaginaVideosPadrao); }
void CelularBehaviour::instagram() { AbrirPagina(kPaginaFotos, kPaginaFotosPadrao); }
void CelularBehaviour::facebook() { AbrirPagina(kPaginaSocial, kPaginaSocialPadrao); }
void CelularBehaviour::maisApps() { AbrirPagina(kPaginaApps, kPaginaAppsPadrao); }

// ---- Casino ----

void CelularBehaviour::MostrarCreditos() const {
    if (Interface* ui = Interface::Instance) SetText(ui->celular._creditostxt, std::to_string(creditos));
}

void CelularBehaviour::AdicionarCreditosCasino() {
    creditos = 3;
    MostrarCreditos();
}

void CelularBehaviour::Rodar() {
    // A press while the wheel turns changes nothing, not even where a chosen spin will stop.
    if (IniciarGiro()) anguloFixo_ = false;
}

void CelularBehaviour::RodarAte(float angulo) {
    if (!IniciarGiro()) return;
    // Brings any angle into 0 to below 360, the range PremioDoAngulo expects. The inner fmod keeps
    // the sign, hence the added turn: -30 gives 330, and 750 gives 30.
    anguloFinal_ = std::fmod(std::fmod(angulo, 360.0f) + 360.0f, 360.0f);
    anguloFixo_ = true;
}

// Takes one credit and starts the wheel. Both refusals come before any state changes, so a refused
// press costs nothing.
bool CelularBehaviour::IniciarGiro() {
    if (creditos <= 0) {
        Mensagem("Creditos insuficiente! assista um video clicando '+' e receba 3 creditos", 4.0f);
        return false;
    }
    if (rodando) return false;
    creditos -= 1;
    cronometro = static_cast<float>(world().random.Range(2, 20));
    // This flag makes Update call Casino each frame, while `rodando` blocks another start. They
    // are set and cleared together.
    _boolCasino = true;
    MostrarCreditos();
    if (Interface* ui = Interface::Instance; ui && ui->celular.somRoleta) ui->celular.somRoleta->Play();
    rodando = true;
    return true;
}

// One frame of the spin. `cronometro` is the time left and also the degrees turned this frame, so
// the wheel slows as it runs out: at 5 s left and a 0.02 s frame it turns 4.98 degrees.
void CelularBehaviour::Casino() {
    Interface* ui = Interface::Instance;
    // The volume follows the time left too, so the sound fades over the last second as the value
    // drops from 1 to 0.
    if (ui && ui->celular.somRoleta) ui->celular.somRoleta->SetVolume(cronometro);
    cronometro -= world().time.deltaTime();
    if (ui && ui->celular.roleta) ui->celular.roleta->transform().Rotate({0.0f, 0.0f, cronometro});
    if (cronometro > 0.0f) return;
    cronometro = 0.0f;
    _boolCasino = false;
    rodando = false;
    // The wheel is set to the chosen angle only at the end, so the spin looks like any other until
    // its last frame.
    if (anguloFixo_ && ui && ui->celular.roleta) {
        engine::Transform& wheel = ui->celular.roleta->transform();
        const engine::Vector3 e = wheel.localEulerAngles();
        wheel.SetLocalEulerAngles({e.x, e.y, anguloFinal_});
    }
    // Taken before the flag is cleared. A chosen angle is used directly instead of being read back
    // from the wheel, so rounding in the rotation cannot move it across a wedge's edge.
    const float angle = anguloFixo_ ? anguloFinal_ : AnguloRoleta();
    anguloFixo_ = false;
    Premio(angle);
}

float CelularBehaviour::AnguloRoleta() const {
    Interface* ui = Interface::Instance;
    if (!ui || !ui->celular.roleta) return 0.0f;
    return ui->celular.roleta->transform().localEulerAngles().z;
}

float CelularBehaviour::PremioDoAngulo(float angle) {
    // The top prize's wedge straddles zero, so it is tested apart: above 345 up to 360, and 0 to
    // 15.
    if (angle <= 15.0f || angle > 345.0f) return 1000.0f;
    // Wedges of 30 degrees from 15, each holding its upper edge.
    static constexpr float kPremios[11] = {100, 300, 600, 50, 400, 100, 200, 700, 300, 200, 50};
    // Rounding up and taking one off puts an upper edge in the lower wedge: 45 gives ceil(1) - 1 =
    // 0 and pays 100, while 46 gives ceil(1.03) - 1 = 1 and pays 300. The last edge, 345, gives 10
    // and pays 50.
    const int wedge = static_cast<int>(std::ceil((angle - 15.0f) / 30.0f)) - 1;
    // The clamp keeps the index inside the table for angles outside the expected range.
    return kPremios[wedge < 0 ? 0 : (wedge > 10 ? 10 : wedge)];
}

void CelularBehaviour::Premio(float angle) { Pagamento(PremioDoAngulo(angle), 2.0f); }

// Pays at once and shows the gain; `time` is only how many seconds the text stays before Lucro
// clears it.
void CelularBehaviour::Pagamento(float valorPagamento, float time) {
    if (CoinSystem_Save* wallet = Wallet()) wallet->AdicionarVombroCoin(valorPagamento);
    cronometro = 0.0f;
    if (Interface* ui = Interface::Instance)
        SetText(ui->celular.txtLucro, "+" + engine::NumberFormat::ToString(valorPagamento));
    StartCoroutine(Lucro(time));
}

engine::Routine CelularBehaviour::Lucro(float time) {
    co_await engine::Wait{time};
    // The registry may have gone with a change of scene while this waited.
    if (Interface* ui = Interface::Instance; ui && !ui->destroyed()) SetText(ui->celular.txtLucro, "");
}

// Drops the remaining credits and abandons a turning wheel without a prize: with `_boolCasino`
// off, Update no longer calls Casino, so Premio is not reached.
void CelularBehaviour::sairCasino() {
    creditos = 0;
    Interface* ui = Interface::Instance;
    if (ui && ui->celular.somRoleta) {
        ui->celular.somRoleta->SetVolume(0.0f);
        ui->celular.somRoleta->Pause();
    }
    _boolCasino = false;
    rodando = false;
    // Otherwise a chosen stop from the abandoned spin would remain set.
    anguloFixo_ = false;
    MostrarCreditos();
    if (ui) Show(ui->celular.buttonAssistirVideo, true);
}

// ---- Loan ----

void CelularBehaviour::calcularEmprestimo() {
    Interface* ui = Interface::Instance;
    CoinSystem_Save* wallet = Wallet();
    if (!ui || !wallet) return;
    Classes::Celular& c = ui->celular;
    if (wallet->GetEmprestimo() > 0.0f) {
        Show(c.terceiraTela, true);
        SetText(c.devendoEmprestimo, engine::NumberFormat::Format(wallet->GetEmprestimo(), "N"));
        return;
    }
    Show(c.primeiraTela, true);
    const Save::DadosSave* record = Record();
    // The offer grows with the player's level: level 4 gives 4 * 300 = 1200. At level 0, or
    // without a save record, it is 0 and the accept button is hidden.
    emprestimo = record ? static_cast<float>(record->dadosPlayer.Nivel) * kEmprestimoPorNivel : 0.0f;
    SetText(c.valorDoEmprestimo, engine::NumberFormat::Format(emprestimo, "N"));
    Show(c.buttonAceitar, emprestimo > 0.0f);
}

void CelularBehaviour::aceitarEmprestimo() {
    CoinSystem_Save* wallet = Wallet();
    // One loan at a time: a second accept (or one while a loan is open) would double the debt.
    if (!wallet || !(emprestimo > 0.0f) || wallet->GetEmprestimo() > 0.0f) return;
    wallet->AdicionarEmprestimo(emprestimo);
    // The debt is read back from the wallet, so the text shows what was recorded, not what was
    // offered.
    if (Interface* ui = Interface::Instance)
        SetText(ui->celular.devendoEmprestimo, engine::NumberFormat::Format(wallet->GetEmprestimo(), "N"));
}
