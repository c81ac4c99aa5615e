/*
 * Runs a job from offer to payment. getTrabalho picks the kind and its goods, and
 * GetDestinoEntrega fixes the route and price and raises `entregando`; Coletar then sets
 * `coletado` and turns the GPS to the drop, and Finalizar pays. Morte can end the job at either
 * stage. Those two flags, with `work`, `indicePassageiro` and `pagamento`, are the whole state of
 * the job, and both endings pass through ResetarApp before the flags are cleared.
 */
#include "jobs/Trabalhos.h"

#include "ads/AdsManager.h"
#include "bike/BikeComponents.h"
#include "bike/BikeController.h"
#include "bike/Modificacoes_Bike.h"
#include "economy/CoinSystem_Save.h"
#include "engine/animation/Animator.h"
#include "engine/loop/World.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Text.h"
#include "game/DATA.h"
#include "game/Interface.h"
#include "rider/PersonVitalidade.h"
#include "save/CloudSaveScript.h"
#include "save/CloudVariables.h"
#include "world/GPS.h"

namespace {

constexpr const char* kProcurandoEntrega = "Procurando entrega";
constexpr const char* kProcurandoViagem = "Procurando viagem";
constexpr const char* kAppParado = "Clique em Iniciar para começar a trabalhar";
constexpr const char* kSubir = "subir";  // the passenger's animator flag: seated on the pillion

// Switched only when it differs.
void Show(const engine::Ref<engine::Object>& o, bool shown) {
    if (o && o->activeSelf() != shown) o->SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (t) t->text = text;
}

// Attached to `parent` keeping its local position and rotation, so it stands where its own
// placement puts it relative to that point.
void Attach(engine::Object& o, engine::Transform& parent) { o.transform().SetParent(&parent, false); }

// Null when no save is loaded, so each caller needs its own answer for that case.
Save::DadosPlayer* Player() {
    Save::CloudVariables* cv = Save::CloudVariables::Instance;
    return cv && !cv->destroyed() ? &cv->dadosSaves.dadosPlayer : nullptr;
}

// Folds the null and destroyed tests into one, so that callers need only test for null.
template <class T>
T* Live(T* t) {
    return t && !t->destroyed() ? t : nullptr;
}

// The pointer goes into the interface's own list: use it at once and do not keep it. An index
// outside the list, or an empty list, gives null.
const Classes::Passageiro* PassageiroDe(const Interface& ui, int i) {
    const auto& list = ui.targetGPS.passageiros;
    return i >= 0 && i < static_cast<int>(list.size()) ? &list[static_cast<size_t>(i)] : nullptr;
}

// PassengerPose polls this same flag to lower the figure onto the seat.
void SetSubir(const engine::Ref<engine::Object>& passageiro, bool subir) {
    if (!passageiro) return;
    if (auto* a = passageiro->GetComponent<engine::Animator>()) a->SetBool(kSubir, subir);
}

}  // namespace

void Trabalhos::Start() {
    // The vitals call back into the job under way; the controller may be gone by the time a
    // death comes (a scene change), so the call looks it up again.
    if (PersonVitalidade* v = Live(PersonVitalidade::Instance))
        v->onDeathDuringJob = [] {
            if (Trabalhos* t = Live(Trabalhos::Instance)) t->Morte();
        };
}

// Distances of 300 and 600 at level 2 give 900 / 6 + 20 = 170, which neither limit changes.
float Trabalhos::Preco(float d1, float d2, int nivel) {
    float preco = (d1 + d2) / 6.0f + 10.0f * static_cast<float>(nivel);
    // The floor rises with the level: 30 units in total at level 2 give 5 + 20 = 25, which becomes
    // 32.
    if (preco < 30.0f) preco = static_cast<float>(nivel) + 30.0f;
    // 2400 units at level 10 give 400 + 100 = 500, cut to 410. From level 100 the level term alone
    // is at least 1000, so the price is 500 at any distance.
    if (preco > 400.0f) preco = nivel > 99 ? 500.0f : static_cast<float>(nivel) + 400.0f;
    return preco;
}

// Each band includes its upper end: exactly 100 still gives {1, 3}, while 170 gives {2, 4}, that
// is 2 or 3 points. Prices above 400, such as 410, reach the last line and give 7 to 9.
std::pair<int, int> Trabalhos::FaixaDeExperiencia(float p) {
    if (p > 0.0f && p <= 100.0f) return {1, 3};
    if (p > 100.0f && p <= 200.0f) return {2, 4};
    if (p > 200.0f && p <= 300.0f) return {3, 5};
    if (p > 300.0f && p <= 400.0f) return {5, 7};
    return {7, 10};
}

int Trabalhos::SortearExperiencia(float p, engine::Random& random) {
    const auto [de, ate] = FaixaDeExperiencia(p);
    return random.Range(de, ate);
}

// The order of the names must follow the values of Works, because getTrabalho casts the index to
// it. The match is exact: "eats" or "02" gives -1.
int Trabalhos::KindOf(const std::string& text) {
    static const char* const names[] = {"Eats", "Cedex", "IMototaxi"};
    for (int i = 0; i < 3; ++i)
        if (text == names[i] || text == std::to_string(i)) return i;
    return -1;
}

const char* Trabalhos::KindName(Works kind) {
    switch (kind) {
        case Eats: return "Eats";
        case Cedex: return "Cedex";
        case IMototaxi: return "IMototaxi";
    }
    return "";
}

float Trabalhos::getTrabalho(int workType) {
    Interface* ui = Live(Interface::Instance);
    // The range test relies on the kinds being consecutive, and it is what makes the cast to Works
    // below valid.
    if (!ui || workType < Eats || workType > IMototaxi) return 0.0f;
    Classes::DestinosGPS& d = ui->targetGPS;
    // A second job would re-route the one under way and leave its goods behind.
    if (d.entregando) return 0.0f;
    Classes::Celular& cel = ui->celular;
    work = static_cast<Works>(workType);
    pagamento = 0.0f;
    coletado = false;
    engine::Object* carga = nullptr;
    bool achou = false;
    switch (work) {
        case Eats:
            SetText(cel.mensagemEats, kProcurandoEntrega);
            achou = GetDestinoEntrega(d.restaurantes, d.pontosDeEntregas);
            carga = d.comida.get();
            break;
        case Cedex:
            SetText(cel.mensagemCedex, kProcurandoEntrega);
            achou = GetDestinoEntrega(d.transportadoras, d.pontosDeEntregas);
            carga = d.pacote.get();
            break;
        case IMototaxi: {
            SetText(cel.mensagemIMotoTaxi, kProcurandoViagem);
            indicePassageiro = world().random.Range(0, static_cast<int>(d.passageiros.size()));
            // The passenger is tested before GetDestinoEntrega is called, because that call
            // already raises `entregando` and starts the GPS; the other way round, a ride with
            // nobody to carry would count as under way.
            const Classes::Passageiro* p = PassageiroDe(*ui, indicePassageiro);
            // No passenger to carry: no ride to offer.
            achou = p && p->passageiro && GetDestinoEntrega(d.pontosDeEntregas, d.pontosDeEntregas);
            if (achou) {
                carga = p->passageiro.get();
                Show(p->marker, true);
            }
            break;
        }
    }
    if (!achou) return pagamento = 0.0f;
    // `pontoDeColeta` was set by the successful search just above. The goods keep their local
    // placement under it, so a passenger must have his own back by now, which Levantar sees to
    // after each ride.
    if (carga && d.pontoDeColeta) {
        carga->SetActive(true);
        Attach(*carga, *d.pontoDeColeta);
    }
    return pagamento;
}

// The route, `pagamento` and `entregando` are written only after both ends are found, so a failed
// search leaves them as they were. The draw and the fixed name are used up even then.
bool Trabalhos::GetDestinoEntrega(const std::vector<engine::Ref<engine::Transform>>& coletas,
                                  const std::vector<engine::Ref<engine::Transform>>& entregas) {
    Interface* ui = Live(Interface::Instance);
    if (!ui || !ui->componentes.player || coletas.empty() || entregas.empty()) return false;
    // Never the last point of the list.
    int destino = world().random.Range(0, static_cast<int>(entregas.size()) - 1);
    // A fixed name overrides the index already drawn and serves one search only, as it is cleared
    // whether or not it matched. If several points share the name, the last of them wins.
    if (!destinoFixo_.empty()) {
        for (size_t i = 0; i + 1 < entregas.size(); ++i)
            if (entregas[i] && entregas[i]->gameObject().name == destinoFixo_) destino = static_cast<int>(i);
        destinoFixo_.clear();
    }
    const engine::Vector3 rider = ui->componentes.player->position();
    engine::Transform* coleta = nullptr;
    // A pick-up at this distance or beyond is never chosen. With the strict comparison below, the
    // earlier of two equally near points is kept.
    float menor = kMelhorInicial;
    for (const engine::Ref<engine::Transform>& c : coletas) {
        if (!c) continue;
        const float d = engine::Vector3::Distance(rider, c->position());
        if (d < menor) {
            menor = d;
            coleta = c.get();
        }
    }
    engine::Transform* entrega = entregas[static_cast<size_t>(destino)].get();
    if (!coleta || !entrega) return false;
    const float d1 = engine::Vector3::Distance(rider, coleta->position());
    const float d2 = engine::Vector3::Distance(coleta->position(), entrega->position());
    const Save::DadosPlayer* p = Player();
    // Without a save the job is priced as for level 0.
    pagamento = Preco(d1, d2, p ? p->Nivel : 0);
    Classes::DestinosGPS& d = ui->targetGPS;
    d.pontoDeColeta = engine::Ref<engine::Transform>(coleta);
    d.pontoDeEntrega = engine::Ref<engine::Transform>(entrega);
    d.entregando = true;
    if (GPS* gps = Live(GPS::Instance)) gps->LigarGPS(*coleta);
    return true;
}

// Checks the list that all three kinds of job draw their drop from. A failed call keeps a name
// fixed earlier, and a successful one replaces it.
bool Trabalhos::FixarDestino(const std::string& nome) {
    Interface* ui = Live(Interface::Instance);
    if (!ui) return false;
    const auto& entregas = ui->targetGPS.pontosDeEntregas;
    // Written as i + 1 < size because size() - 1 would wrap round to a huge number on an empty
    // list.
    for (size_t i = 0; i + 1 < entregas.size(); ++i) {
        if (entregas[i] && entregas[i]->gameObject().name == nome) {
            destinoFixo_ = nome;
            return true;
        }
    }
    return false;
}

void Trabalhos::Coletar() {
    Interface* ui = Live(Interface::Instance);
    if (!ui) return;
    Classes::DestinosGPS& d = ui->targetGPS;
    Classes::SistemaDeTrabalho& hud = ui->sistemaDeTrabalhoUI;
    // The button stays up after use (hiding it raises no exit), so it is only good once per job.
    Show(hud.btn_Coletar, false);
    if (!d.entregando || coletado) return;
    // Set before the passenger is moved onto the seat, so Coletar_Passageiro already counts him as
    // aboard when his volume enters the motorcycle's.
    coletado = true;
    if (d.local_Entrega && d.pontoDeEntrega) {
        d.local_Entrega->SetActive(true);
        Attach(*d.local_Entrega, *d.pontoDeEntrega);
    }
    if (GPS* gps = Live(GPS::Instance); gps && d.pontoDeEntrega) gps->LigarGPS(*d.pontoDeEntrega);
    Classes::Celular& cel = ui->celular;
    switch (work) {
        case Eats:
            Show(d.comida, false);
            // The bag sits on the top box, so it is shown only with one fitted; the job goes on
            // without it.
            if (BauVisivel()) Show(hud.mochila_Eats, true);
            SetText(cel.mensagemEats, "Leve a encomenda no local indicado no Minimap.");
            break;
        case Cedex:
            Show(d.pacote, false);
            if (BauVisivel()) Show(hud.mochila_Cedex, true);
            SetText(cel.mensagemCedex, "Leve o pacote no local indicado no Minimap.");
            break;
        case IMototaxi:
            SetText(cel.mensagemIMotoTaxi, "Leve o passageiro no local indicado no Minimap.");
            if (const Classes::Passageiro* p = PassageiroDe(*ui, indicePassageiro)) {
                Show(p->marker, false);
                SetSubir(p->passageiro, true);
                // With no seat to be found he stays where he is, but the ride still counts as
                // collected and can be finished.
                if (engine::Transform* garupa = Garupa(); garupa && p->passageiro)
                    Sentar(*p->passageiro, *garupa);
            }
            break;
    }
}

void Trabalhos::Finalizar() {
    Interface* ui = Live(Interface::Instance);
    if (!ui) return;
    Classes::DestinosGPS& d = ui->targetGPS;
    // As the collect button: pressed once, it is gone; pressed again (or before collecting) it pays
    // nothing.
    Show(ui->sistemaDeTrabalhoUI.btn_Finalizar, false);
    if (!d.entregando || !coletado) return;
    // Drawn once and kept, so the panel and the experience granted below show the same number.
    const int exp = SortearExperiencia(pagamento, world().random);
    Show(d.local_Entrega, false);
    if (GPS* gps = Live(GPS::Instance)) gps->DesligarGPS();
    MostrarPagamento(engine::NumberFormat::Format(pagamento, "N"), "+" + std::to_string(exp));
    // Must run while `work` and `indicePassageiro` still describe this job, as they select the app
    // and the passenger to reset; the next getTrabalho overwrites them.
    ResetarApp();
    d.entregando = false;
    coletado = false;
    if (DATA* data = Live(DATA::Instance)) data->setExp(exp);
    if (Save::DadosPlayer* p = Player()) {
        // The count rises before the post so that this delivery is included. A set
        // `postarEntregas` replaces the cloud post and does not add to it.
        p->QuantidadeEntregas += 1;
        if (postarEntregas) postarEntregas();
        else Save::CloudSaveScript::PostarEntregas();
    }
    if (CoinSystem_Save* wallet = Live(CoinSystem_Save::Instance)) wallet->AdicionarVombroCoin(pagamento);
    if (AdsManager* ads = Live(AdsManager::Instance)) {
        // The first delivery leaves the counter at 1; the second makes it 2, which resets it to 0
        // and shows the ad, so it comes on every second delivery.
        ads->QuantidadeDeEntregas += 1;
        if (ads->QuantidadeDeEntregas > 1) {
            ads->QuantidadeDeEntregas = 0;
            ads->ShowInterstitial();
        }
    }
}

// With no job under way this does nothing, so a repeated call for the same death charges once.
void Trabalhos::Morte() {
    Interface* ui = Live(Interface::Instance);
    if (!ui || !ui->targetGPS.entregando) return;
    Classes::DestinosGPS& d = ui->targetGPS;
    // Halved in place so that the panel and the wallet use the same figure: a job of 170 costs 85.
    pagamento = pagamento * 0.5f;
    Show(d.local_Entrega, false);
    if (GPS* gps = Live(GPS::Instance)) gps->DesligarGPS();
    MostrarPagamento("-" + engine::NumberFormat::Format(pagamento, "N"), "-" + std::to_string(1));
    // Goods never collected would otherwise wait at the pick-up for good.
    if (!coletado && work != IMototaxi) Show(work == Eats ? d.comida : d.pacote, false);
    // This also hides the passenger, collected or not, which is why the test above leaves
    // IMototaxi out.
    ResetarApp();
    Show(ui->sistemaDeTrabalhoUI.btn_Coletar, false);
    Show(ui->sistemaDeTrabalhoUI.btn_Finalizar, false);
    d.entregando = false;
    coletado = false;
    // A player with no experience loses none, so this cannot push the total below zero.
    if (Save::DadosPlayer* p = Player(); p && p->Exp > 0)
        if (DATA* data = Live(DATA::Instance)) data->setExp(-1);
    if (CoinSystem_Save* wallet = Live(CoinSystem_Save::Instance)) wallet->RemoverVombroCoin(pagamento);
}

// Dereferences the interface untested, as do ResetarApp and EsconderMochilas: call them only after
// finding it live.
void Trabalhos::MostrarPagamento(const std::string& valor, const std::string& exp) {
    Classes::SistemaDeTrabalho& hud = Interface::Instance->sistemaDeTrabalhoUI;
    Show(hud.panelPagamento, true);
    SetText(hud.valor_Pagamento, valor);
    SetText(hud.valor_Exp, exp);
}

void Trabalhos::ResetarApp() {
    Interface& ui = *Interface::Instance;
    Classes::Celular& cel = ui.celular;
    switch (work) {
        case Eats:
            SetText(cel.mensagemEats, kAppParado);
            SetText(cel.valorEats, "");
            break;
        case Cedex:
            SetText(cel.mensagemCedex, kAppParado);
            SetText(cel.valorCedex, "");
            break;
        case IMototaxi:
            SetText(cel.mensagemIMotoTaxi, kAppParado);
            SetText(cel.valorIMotoTaxi, "");
            // He is hidden first and then taken off the seat. After a death before collecting he
            // was never seated, and Levantar leaves him alone.
            if (const Classes::Passageiro* p = PassageiroDe(ui, indicePassageiro)) {
                SetSubir(p->passageiro, false);
                Show(p->marker, true);
                Show(p->passageiro, false);
                if (p->passageiro) Levantar(*p->passageiro);
            }
            break;
    }
    // Whatever became of the top box meanwhile, no bag is left on it.
    EsconderMochilas();
}

void Trabalhos::EsconderMochilas() {
    Classes::SistemaDeTrabalho& hud = Interface::Instance->sistemaDeTrabalhoUI;
    Show(hud.mochila_Eats, false);
    Show(hud.mochila_Cedex, false);
}

// Only the first entry of `baus` counts, and only its own active flag, not that of its parents.
bool Trabalhos::BauVisivel() const {
    const Modificacoes_Bike* parts = Live(Modificacoes_Bike::Instance);
    if (!parts || parts->baus.empty()) return false;
    const engine::Ref<engine::Object>& bau = parts->baus.front().pecas;
    return bau && bau->activeSelf();
}

// The components on the motorcycle being driven come first; the single instance is the fallback.
// Null when neither exists or the seat is not set.
engine::Transform* Trabalhos::Garupa() const {
    BikeController* bike = Live(BikeController::Instance);
    BikeComponents* c = bike ? bike->gameObject().GetComponent<BikeComponents>() : nullptr;
    if (!c) c = Live(BikeComponents::Instance);
    return c ? c->passageiro.get() : nullptr;
}

void Trabalhos::Sentar(engine::Object& passageiro, engine::Transform& garupa) {
    engine::Transform& t = passageiro.transform();
    // Saved only on the first seating: a second call while he is seated would record the pillion
    // as his place at the pick-up, and Levantar would put him back on it.
    if (!sentado_) {
        paiNaColeta_ = engine::Ref<engine::Transform>(t.parent());
        lugarNaColeta_ = t.localPosition();
        giroNaColeta_ = t.localRotation();
        sentado_ = true;
    }
    // On the seat itself: his placement at the pick-up would put him ahead of the motorcycle.
    t.SetParent(&garupa, false);
    t.SetLocalPosition({});
    t.SetLocalRotation(engine::Quaternion::identity());
}

// Undoes Sentar. Without the guard, a passenger who never sat down would be given a parent and
// placement that were not saved for this ride.
void Trabalhos::Levantar(engine::Object& passageiro) {
    if (!sentado_) return;
    sentado_ = false;
    // Off the motorcycle between rides, so a motorcycle taken out of play does not take him along.
    engine::Transform& t = passageiro.transform();
    // The parent is restored before the position and rotation, since both were saved relative to
    // it.
    t.SetParent(paiNaColeta_.get(), false);
    t.SetLocalPosition(lugarNaColeta_);
    t.SetLocalRotation(giroNaColeta_);
}
