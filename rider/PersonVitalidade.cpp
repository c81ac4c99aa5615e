/*
 * Steps the vitals once a frame and carries the long states, lying down and sleeping, across
 * frames with two timers. One counts down to the respawn; the other counts up while the eyes close
 * and down again while they open. Energy and the wear of empty meters go by the minute of the game
 * clock in the save record, hunger and thirst by frame time. The bars are painted last, from what
 * the steps left.
 */
#include "rider/PersonVitalidade.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "bike/BikeController.h"
#include "economy/CoinSystem_Save.h"
#include "engine/loop/World.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/Interface.h"
#include "game/MensagemUniversal.h"
#include "rider/RiderBody.h"
#include "save/CloudVariables.h"
#include "world/DayNightController.h"

namespace {

constexpr float kWarningAt = 10.0f;
constexpr float kEyelidSeconds = 15.0f;  // the overlay's alpha moves by dt / 15

// Compares with the current state first, so calling it each frame switches the object only on a
// change.
template <class T>
void Show(const engine::Ref<T>& c, bool shown) {
    if (!c) return;
    engine::Object& o = c->gameObject();
    if (o.activeSelf() != shown) o.SetActive(shown);
}

void ShowObject(const engine::Ref<engine::Object>& o, bool shown) {
    if (o && o->activeSelf() != shown) o->SetActive(shown);
}

void Fill(const std::vector<engine::Ref<engine::Image>>& bar, float amount) {
    for (const engine::Ref<engine::Image>& img : bar)
        if (img) img->SetFillAmount(amount);
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

// The minute of the hour the clock stands at. Read from the hour, not from the record's minutes:
// the clock writes those after its own step, which may run after the vitals in the same frame.
int GameMinute(const Save::DadosGame& g) {
    // The fraction of the hour gives the minute: 14.25 is minute 15. The remainder keeps a product
    // rounded up to 60 within 0..59.
    const float hora = g.HoraAtual;
    return static_cast<int>((hora - std::floor(hora)) * 60.0f) % 60;
}

// Wraps at the hour: 59 is followed by 0.
int NextMinute(float minute) { return (static_cast<int>(minute) + 1) % 60; }

void Say(const std::string& text, float seconds) {
    if (MensagemUniversal::Instance) MensagemUniversal::Instance->Mensagem(text, seconds);
}

void Take(float amount) {
    if (CoinSystem_Save::Instance) CoinSystem_Save::Instance->RemoverVombroCoin(amount);
}

// Without a coin system the balance counts as 0, which makes both the hospital fee and the robbery
// 0.
float Balance() { return CoinSystem_Save::Instance ? CoinSystem_Save::Instance->GetVombroCoin() : 0.0f; }

}  // namespace

// Points into the cloud variables' own data and is null when there are none, so callers ask again
// each time and check it.
Save::DadosSave* PersonVitalidade::Record() const {
    return Save::CloudVariables::Instance ? &Save::CloudVariables::Instance->dadosSaves : nullptr;
}

RiderBody& PersonVitalidade::Body() { return body ? *body : SceneRiderBody::Shared(); }

float PersonVitalidade::Dt() const { return world().time.deltaTime(); }

void PersonVitalidade::Start() {
    if (Save::DadosSave* r = Record()) {
        // The minute already running is not charged; the first decay falls on the next one.
        t = static_cast<float>(NextMinute(static_cast<float>(GameMinute(r->dadosGame))));
        // The experience needed follows from the level: level 3 needs 15 * 3 + 10 = 55. It is set
        // before the painting, which divides by it.
        r->dadosPlayer.ExpNECESSARIO = 15 * r->dadosPlayer.Nivel + 10;
        PaintExperience();
    }
    if (!saved_) {
        VidaAtual = 100.0f;
        EnergiaAtual = 100.0f;
        FomeAtual = 100.0f;
        SedeAtual = 100.0f;
    }
}

void PersonVitalidade::ApplySaved(float vida, float energia, float fome, float sede) {
    VidaAtual = vida;
    EnergiaAtual = energia;
    FomeAtual = fome;
    SedeAtual = sede;
    saved_ = true;
}

// LieDown goes first, so vitals refilled by a respawn are already stepped and painted in the same
// frame.
void PersonVitalidade::Update() {
    LieDown();
    SistemaDeVida();
    SistemaDeEnergia();
    SistemaDeFome();
    SistemaDeSede();
    EmptyMeters();
    AplicarBarras();
}

void PersonVitalidade::EmptyMeters() {
    const Save::DadosSave* r = Record();
    if (!r) return;
    const int minute = GameMinute(r->dadosGame);
    // Life is charged once per change of minute, not per frame. A clock that jumps several minutes
    // costs the same as one minute.
    if (minute == lastMinute_) return;
    const bool first = lastMinute_ < 0;
    lastMinute_ = minute;
    // The first minute seen only sets the mark, and a rider lying in ragdoll loses nothing.
    if (first || morreu) return;
    // Hunger and thirst left at nothing wear life down, so an empty meter is worth filling; the
    // life step of the next frame handles a death.
    if (FomeAtual <= 0.0f) VidaAtual -= kStarvingPerMinute * VidaCheia;
    // With both meters empty, a full life of 100 loses 0.6 + 0.5 = 1.1 a minute and lasts about 91
    // game minutes.
    if (SedeAtual <= 0.0f) VidaAtual -= kParchedPerMinute * VidaCheia;
}

void PersonVitalidade::LieDown() {
    // Tests the value from before this step, so the respawn comes on the frame after the timer
    // reaches zero. MoveTowards lands exactly on its goal, which makes the comparison with 0
    // sound.
    const float was = timer;
    if (was != 0.0f) timer = engine::Mathf::MoveTowards(timer, 0.0f, Dt());
    else if (morreu) Respawn();
}

void PersonVitalidade::Respawn() {
    RiderBody& b = Body();
    // Getting off comes before the ragdoll ends: the scene body clears naMoto here, and
    // DisableRagdoll reads it to decide whether the walking pad returns.
    b.TakeOffMotorcycle();
    DisableRagdoll(false);
    b.RestoreMotorcycle();
    if (Interface* ui = Interface::Instance) {
        std::vector<engine::Vector3> points;
        std::vector<const engine::Transform*> places;
        // Empty references are skipped in both lists together, so an index from Nearest fits
        // either one.
        for (const engine::Ref<engine::Transform>& p : ui->componentes.pontosDoPlayerAposMorte) {
            if (!p) continue;
            points.push_back(p->position());
            places.push_back(p.get());
        }
        // With no respawn point the index is -1 and he gets up where he fell.
        if (int i = Nearest(points, b.Position(), &menorDistancia); i >= 0)
            b.StandAt(places[static_cast<size_t>(i)]->position(), places[static_cast<size_t>(i)]->rotation());
        // The motorcycle waits at the tow point (there may be none between a sale and the next).
        if (ui->componentes.moto && ui->componentes.pontoDoReboque)
            ui->componentes.moto->SetPosition(ui->componentes.pontoDoReboque->position());
    }
    Restaurar();
    ChargeHospital();
}

int PersonVitalidade::Nearest(const std::vector<engine::Vector3>& points, engine::Vector3 from,
                              float* distance) {
    int best = -1;
    float bestDistance = 0.0f;
    for (size_t i = 0; i < points.size(); ++i) {
        const float d = engine::Vector3::Distance(points[i], from);
        if (best < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    // For an empty list the caller's distance is left as it was.
    if (best >= 0 && distance) *distance = bestDistance;
    return best;
}

float PersonVitalidade::HospitalFee(float balance) {
    // A balance of 200 gives 6; one of 200000 gives 6000, which the next line cuts to 5000.
    const float fee = balance > 0.0f ? balance * 3.0f / 100.0f : 0.0f;
    return std::min(fee, kMaxHospitalFee);
}

float PersonVitalidade::Robbery(float drawn, float balance) {
    // The check also keeps the clamp's upper bound from falling below its lower one. A draw of 80
    // against a balance of 30 takes 30.
    return balance > 0.0f ? std::clamp(drawn, 0.0f, balance) : 0.0f;
}

void PersonVitalidade::ChargeHospital() {
    const float balance = Balance();
    const float fee = HospitalFee(balance);
    Take(fee);
    // Compares the share before the cap, so the fixed text appears only when the cap really cut
    // the fee.
    if (balance * 3.0f / 100.0f > kMaxHospitalFee)
        Say("Voce teve um gasto de 5.000 Coin de custo hospitalar.", kMessageSeconds);
    else
        Say("Voce teve um gasto de " + engine::NumberFormat::Format(fee, "N") + " Coin de custo hospitalar",
            kMessageSeconds);
}

void PersonVitalidade::Restaurar() {
    VidaAtual = VidaCheia;
    EnergiaAtual = 100.0f;
    FomeAtual = FomeCheia;
    SedeAtual = SedeCheia;
    if (GameManager::Instance) GameManager::Instance->Save();
    // The callback may be unset, and calling an empty std::function throws.
    if (showInterstitial) showInterstitial();
}

void PersonVitalidade::SistemaDeVida() {
    if (VidaAtual >= VidaCheia) {
        VidaAtual = VidaCheia;
    } else if (VidaAtual <= 0.0f) {
        VidaAtual = 0.0f;
        Morreu();
    }
    // After a death life stands at 0.1, so the warning stays on while he lies.
    if (Interface::Instance) Show(Interface::Instance->vitalidade.InfoVida, VidaAtual <= kWarningAt);
}

// Starts the lie-down: LieDown counts the timer set here to zero and then calls Respawn, which
// refills life. Hunger, thirst and energy are refilled at once.
void PersonVitalidade::Morreu() {
    DisableRagdoll(true);
    timer = restTime;
    FomeAtual = FomeCheia;
    SedeAtual = SedeCheia;
    VidaAtual = 0.1f;  // so the death does not fire again while he lies
    EnergiaAtual = 100.0f;
    if (Interface::Instance && Interface::Instance->targetGPS.entregando && onDeathDuringJob)
        onDeathDuringJob();
}

// Leaves the vitals alone; the respawn that follows refills them and charges the hospital as after
// a death.
void PersonVitalidade::RagDoll() {
    DisableRagdoll(true);
    timer = restTime;
}

void PersonVitalidade::DisableRagdoll(bool active) {
    Body().SetRagdoll(active);
    // This flag is what makes LieDown respawn him once the timer is at zero. Switching the ragdoll
    // on without setting the timer therefore brings the respawn at the next LieDown.
    morreu = active;
    if (Interface* ui = Interface::Instance) {
        // The walking pad comes back only to a rider on foot: a new body placed while he rides
        // leaves the riding controls alone.
        const bool riding = BikeController::Instance && BikeController::Instance->naMoto;
        ShowObject(ui->controles.controlePlayer, !active && !riding);
        ShowObject(ui->componentes.mensagemMorte, active);
    }
}

void PersonVitalidade::SistemaDeEnergia() {
    // Moving t on after each charge takes one charge per minute, however many frames the minute
    // lasts. At 0.14 a minute, 100 points last about 714 game minutes, close to 12 hours.
    if (Save::DadosSave* r = Record();
        r && EnergiaAtual > 0.0f && GameMinute(r->dadosGame) == static_cast<int>(t)) {
        EnergiaAtual -= kEnergyPerMinute;
        t = static_cast<float>(NextMinute(t));
    }
    if (EnergiaAtual >= EnergiaCheia) {
        EnergiaAtual = EnergiaCheia;
    } else if (EnergiaAtual <= 0.0f) {
        EnergiaAtual = 0.0f;
        // Runs again on each frame that energy is at zero, which is how the eyes go on closing.
        Dormiu();
    }
    Interface* ui = Interface::Instance;
    if (ui) Show(ui->vitalidade.InfoEnergia, EnergiaAtual <= kWarningAt);
    // The waking half: energy is at zero while he falls asleep, so this waits until Dormiu has
    // refilled it. The first opening step then follows in that same frame.
    if (timerVitalidade > 0.0f && EnergiaAtual >= 90.0f) {
        timerVitalidade = engine::Mathf::MoveTowards(timerVitalidade, 0.0f, Dt());
        if (ui && ui->vitalidade.eyes) {
            engine::Color& c = ui->vitalidade.eyes->color;
            c.a = std::clamp(c.a - Dt() / kEyelidSeconds, 0.0f, 1.0f);
        }
        if (timerVitalidade <= 0.0f) WakeUp();
    }
}

void PersonVitalidade::Dormiu() {
    Interface* ui = Interface::Instance;
    if (timerVitalidade < kSleepSeconds) {
        timerVitalidade = engine::Mathf::MoveTowards(timerVitalidade, kSleepSeconds, Dt());
        if (ui && ui->vitalidade.eyes) {
            Show(ui->vitalidade.eyes, true);
            engine::Color& c = ui->vitalidade.eyes->color;
            // Ten seconds at dt / 15 add about 0.67, so an overlay that starts clear does not
            // become fully opaque.
            c.a = std::clamp(c.a + Dt() / kEyelidSeconds, 0.0f, 1.0f);
        }
    }
    // Exact equality works because MoveTowards stops on the goal itself. Until then the clock and
    // the energy are left alone.
    if (timerVitalidade != kSleepSeconds) return;
    if (DayNightController::Instance) {
        DayNightController::Instance->AddHours(kSleepHours);
    } else if (Save::DadosSave* r = Record()) {
        // Wraps past midnight: 20 + 7 = 27 becomes 3.
        r->dadosGame.HoraAtual = std::fmod(r->dadosGame.HoraAtual + kSleepHours, 24.0f);
    }
    EnergiaAtual = 100.0f;
}

void PersonVitalidade::WakeUp() {
    if (Interface::Instance) Show(Interface::Instance->vitalidade.eyes, false);
    timerVitalidade = 0.0f;
    // He loses what the thief finds on him: never more than his balance, nothing when he has none.
    const float taken = Robbery(world().random.Range(0.0f, kMaxRobbery), Balance());
    // Names the sum already cut to his balance, the same one that is taken below.
    Say("Dormiu por falta de energia, e foi roubado enquanto dormia, va para casa descansar da proxima vez.  "
        "-" +
            engine::NumberFormat::Format(taken, "N"),
        kRobberyMessageSeconds);
    Take(taken);
    if (showInterstitial) showInterstitial();
}

void PersonVitalidade::SistemaDeFome() {
    // One point goes every 50 seconds, so a full meter of 100 lasts 5000 seconds, about 83
    // minutes. The minimum also pulls down a value set above full.
    FomeAtual = std::min(FomeAtual - Dt() / kMeterSecondsPerPoint, FomeCheia);
    if (FomeAtual <= 0.0f) FomeAtual = 0.0f;
    if (Interface::Instance) Show(Interface::Instance->vitalidade.InfoFome, FomeAtual <= kWarningAt);
}

void PersonVitalidade::SistemaDeSede() {
    SedeAtual = std::min(SedeAtual - Dt() / kMeterSecondsPerPoint, SedeCheia);
    if (SedeAtual <= 0.0f) SedeAtual = 0.0f;
    if (Interface::Instance) Show(Interface::Instance->vitalidade.InfoSede, SedeAtual <= kWarningAt);
}

std::string PersonVitalidade::Percent(float atual, float cheia) {
    // A full value of zero reads as 0 % instead of dividing by zero; 45 of 60 reads as 75 %.
    const float share = cheia != 0.0f ? atual / cheia * 100.0f : 0.0f;
    return std::to_string(engine::Mathf::RoundToInt(share)) + "%";
}

void PersonVitalidade::AplicarBarras() {
    Interface* ui = Interface::Instance;
    if (!ui) return;
    const Classes::Vitalidade& v = ui->vitalidade;
    auto share = [](float atual, float cheia) { return cheia != 0.0f ? atual / cheia : 0.0f; };
    Fill(v.BarraVida, share(VidaAtual, VidaCheia));
    Fill(v.BarraEnergia, share(EnergiaAtual, EnergiaCheia));
    Fill(v.BarraFome, share(FomeAtual, FomeCheia));
    Fill(v.BarraSede, share(SedeAtual, SedeCheia));
    if (const Save::DadosSave* r = Record()) {
        const Save::DadosPlayer& p = r->dadosPlayer;
        // The experience bar is repainted only when the record differs from the values remembered
        // at the last painting.
        if (p.Exp != expAtual || p.Nivel != nivelMostrado_ || p.ExpNECESSARIO != necessarioMostrado_)
            PaintExperience();
    }
    SetText(v.textVida, Percent(VidaAtual, VidaCheia));
    SetText(v.textEnergia, Percent(EnergiaAtual, EnergiaCheia));
    SetText(v.textFome, Percent(FomeAtual, FomeCheia));
    SetText(v.textSede, Percent(SedeAtual, SedeCheia));
}

void PersonVitalidade::PaintExperience() {
    const Save::DadosSave* r = Record();
    if (!r) return;
    const Save::DadosPlayer& p = r->dadosPlayer;
    if (Interface* ui = Interface::Instance) {
        const Classes::Vitalidade& v = ui->vitalidade;
        // Both counts become floats before the division, since whole numbers would give 0 until
        // the bar is full: 11 of 55 fills 0.2.
        Fill(v.BarraExp,
             p.ExpNECESSARIO != 0 ? static_cast<float>(p.Exp) / static_cast<float>(p.ExpNECESSARIO) : 0.0f);
        SetText(v.nivel, std::to_string(p.Nivel));
        SetText(v.exp, std::to_string(p.Exp) + "/" + std::to_string(p.ExpNECESSARIO));
    }
    expAtual = p.Exp;
    nivelMostrado_ = p.Nivel;
    necessarioMostrado_ = p.ExpNECESSARIO;
}
