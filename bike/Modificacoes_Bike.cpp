/*
 * Dresses one motorcycle model in the parts, paints and mirror angles of its saved record, plays
 * its engine and skid sounds, and carries out the workshop's previews and purchases. Start reads
 * the record through CarregarDados, which ends in SetarPadrao; Dados and SetarDados take the same
 * state back to the save. The worn parts are kept by name in the Str fields. A preview changes
 * just the model, so SetarPadrao can undo it at any time by applying those names and the paid
 * colours again. Engine loops come from whichever exhaust is shown, so visibility has to be
 * settled before playEngineWorkSound runs.
 */
#include "bike/Modificacoes_Bike.h"

#include <algorithm>
#include <cmath>

#include "bike/BikeController.h"
#include "bike/ControlHub.h"
#include "bike/TiposOficina.h"
#include "economy/CoinSystem_Save.h"
#include "economy/ColorPickerTester.h"
#include "engine/loop/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/WheelCollider.h"
#include "engine/platform/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Text.h"
#include "game/Interface.h"
#include "save/CloudVariables.h"

using engine::AudioSource;
using engine::Mathf;

namespace {

// Below this rear side grip the rear wheel is sliding.
constexpr float kRearSkidStiffness = 0.5f;
// A front brake within this much of full power locks the wheel.
constexpr float kFrontSkidMargin = 10.0f;
// Skids are heard only above this speed (km/h).
constexpr float kSkidMinSpeed = 1.0f;
// How fast the limiter loop swells in on the limiter and fades out below it (per second).
constexpr float kLimiterRise = 8.0f;
constexpr float kLimiterFall = 10.0f;

// The clip has to be set before Play, which starts whatever the source holds at that moment.
// Whether it then repeats is left to the source's own settings.
void Loop(const engine::Ref<AudioSource>& source, const std::shared_ptr<engine::AudioClip>& clip) {
    if (!source) return;
    source->clip = clip;
    source->Play();
}

// Silences without stopping, so the source keeps its clip and its place; MotorSound raises the
// volume again once the engine runs.
void Mute(const engine::Ref<AudioSource>& source) {
    if (source) source->SetVolume(0.0f);
}

}  // namespace

// The order matters: CarregarDados shows the worn exhaust, and LigarMoto then takes its loops from
// the exhaust that is shown.
void Modificacoes_Bike::Start() {
    // This motorcycle's own record (the one in play may be another); none gives a fresh one.
    const BikeController* bike = Moto();
    const Save::DadosMoto* saved = bike ? Save::CloudVariables::GetInformacoesMoto(bike->Moto) : nullptr;
    // Works on a copy, so nothing done while loading can change the stored record.
    CarregarDados(saved ? Save::DadosMoto(*saved) : Save::DadosMoto());
    LigarMoto();
    // Starting from the current gear keeps Skid_Gear from playing a gear change that never
    // happened on the first update.
    if (bike) lastGear = bike->CurrentGear;
}

void Modificacoes_Bike::Update() {
    // Mirror angles changed in the workshop show at once.
    AplicarRetrovisores();
    // Comes before MotorSound, so the pitch that a restart resets is brought back in line with the
    // engine speed within the same frame.
    if (ControlHub* hub = ControlHub::Instance; hub && hub->restartBike) LigarMoto();
    MotorSound();
    Skid_Gear();
}

namespace {

// The X angle shared by both mirrors. Just Y and Z can be adjusted, and just those two go into the
// save record.
constexpr float kMirrorPitch = 35.0f;

// One generic category: its catalogue, its worn name and the record fields that keep them.
struct Categoria {
    // Pointers to members rather than to data: the table stays constant and is applied to a
    // particular motorcycle and record, as in this->*c.lista or dados.*c.flags.
    std::vector<Troca> Modificacoes_Bike::*lista;
    std::string Modificacoes_Bike::*str;
    std::vector<bool> Save::DadosMoto::*flags;
    std::string Save::DadosMoto::*current;
};

// In loading order.
constexpr Categoria kCategorias[] = {
    {&Modificacoes_Bike::frentes, &Modificacoes_Bike::StrFrente, &Save::DadosMoto::frentes,
     &Save::DadosMoto::currentFrentes},
    {&Modificacoes_Bike::rodasFrente, &Modificacoes_Bike::StrRodaFrente, &Save::DadosMoto::RodaFrente,
     &Save::DadosMoto::currentRodaFrentes},
    {&Modificacoes_Bike::rodasTras, &Modificacoes_Bike::StrRodaTras, &Save::DadosMoto::RodaTras,
     &Save::DadosMoto::currentRodaTras},
    {&Modificacoes_Bike::rabetas, &Modificacoes_Bike::StrRabeta, &Save::DadosMoto::Rabetas,
     &Save::DadosMoto::currentRabeta},
    {&Modificacoes_Bike::paralamas, &Modificacoes_Bike::StrParalama, &Save::DadosMoto::Paralamas,
     &Save::DadosMoto::currentParalama},
    {&Modificacoes_Bike::guidoes, &Modificacoes_Bike::StrGuidao, &Save::DadosMoto::Guidons,
     &Save::DadosMoto::currentGuidon},
    {&Modificacoes_Bike::alcinhas, &Modificacoes_Bike::StrAlcinha, &Save::DadosMoto::Alcinhas,
     &Save::DadosMoto::currentAlcinha},
    {&Modificacoes_Bike::baus, &Modificacoes_Bike::StrBau, &Save::DadosMoto::Bau,
     &Save::DadosMoto::currentBau},
    {&Modificacoes_Bike::protetores, &Modificacoes_Bike::StrProtetor, &Save::DadosMoto::Protetor,
     &Save::DadosMoto::currentProtetor},
    {&Modificacoes_Bike::suportes, &Modificacoes_Bike::StrSuporte, &Save::DadosMoto::Suporte,
     &Save::DadosMoto::currentSuporte},
    {&Modificacoes_Bike::retrovisoresEsquerdo, &Modificacoes_Bike::StrRetrovisorEsquerdo,
     &Save::DadosMoto::RetrovisorEsquerdo, &Save::DadosMoto::currentRetrovisorEsquerdo},
    {&Modificacoes_Bike::retrovisoresDireito, &Modificacoes_Bike::StrRetrovisorDireito,
     &Save::DadosMoto::RetrovisorDireito, &Save::DadosMoto::currentRetrovisorDireito},
    {&Modificacoes_Bike::bancos, &Modificacoes_Bike::StrBanco, &Save::DadosMoto::Banco,
     &Save::DadosMoto::currentBanco},
    {&Modificacoes_Bike::tanques, &Modificacoes_Bike::StrTanque, &Save::DadosMoto::Tanque,
     &Save::DadosMoto::currentTanque},
    {&Modificacoes_Bike::laterais, &Modificacoes_Bike::StrLateral, &Save::DadosMoto::Lateral,
     &Save::DadosMoto::currentLateral},
    {&Modificacoes_Bike::bacalhaus, &Modificacoes_Bike::StrBacalhau, &Save::DadosMoto::Bacalhau,
     &Save::DadosMoto::currentBacalhau},
    {&Modificacoes_Bike::amortecedoresDirecao, &Modificacoes_Bike::StrAmortecedorDirecao,
     &Save::DadosMoto::AmortecedorDirecao, &Save::DadosMoto::currentAmortecedorDirecao},
};

// A null reference counts as not shown, so callers may pass empty slots. The question is whether
// the object is active in the hierarchy, not just what its own switch says.
bool Shown(const engine::Ref<engine::Object>& o) { return o && o->activeInHierarchy(); }

// A saved rotation that is not a usable unit quaternion is normalised, or ignored when it has no
// length (the never-applied default of a fresh record).
bool Normalised(engine::Quaternion q, engine::Quaternion& out) {
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // The finite test is needed besides the length test, because a not-a-number length compares
    // false with 1e-6 and would get through. A stored (0, 0, 0, 2) has length 2 and comes out as
    // (0, 0, 0, 1); on false, `out` is left untouched.
    if (!std::isfinite(n) || n < 1e-6f) return false;
    out = engine::Quaternion(q.x / n, q.y / n, q.z / n, q.w / n);
    return true;
}

// One bad component rejects the whole position, and the motorcycle then stays where it already
// stands.
bool Finite(engine::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Puts the worn wheel of `lista` under the collider and the one it replaces back under the bike.
void ApplyWheels(std::vector<Troca>& lista, const std::string& worn, engine::Ref<engine::Object>& mesh,
                 engine::WheelCollider* collider, BikeController* bike) {
    // No worn name means no choice was made, so the wheels stay as the model has them.
    if (worn.empty()) return;
    for (Troca& t : lista) {
        if (!t.pecas) continue;
        // Wheels already in the wanted state are skipped, parent and `mesh` included. After a
        // workshop preview this is the usual case: TrocarRoda has already attached the wheel, and
        // wearing it finds nothing left to move.
        if (Shown(t.pecas) && t.nomedaPeca != worn) {
            t.pecas->SetActive(false);
        } else if (t.nomedaPeca == worn && !Shown(t.pecas)) {
            // The old wheel must leave the collider before `mesh` is overwritten, since `mesh` is
            // what still points to it. The identity check keeps a wheel that is already the
            // current mesh from being moved away first.
            if (bike && mesh && mesh.get() != t.pecas.get())
                mesh->transform().SetParent(&bike->transform(), true);
            // `mesh` refers to the controller's own field, so this assignment hands the new wheel
            // to the controller.
            mesh = t.pecas;
            if (collider) t.pecas->transform().SetParent(&collider->transform(), true);
            t.pecas->SetActive(true);
        }
    }
}

}  // namespace

// Finds the motorcycle these parts belong to, on the same object first and then among its parents.
// It may be null, and it need not be BikeController::Instance, which the sound methods follow.
BikeController* Modificacoes_Bike::Moto() const {
    if (BikeController* b = gameObject().GetComponent<BikeController>()) return b;
    return gameObject().GetComponentInParent<BikeController>();
}

// Copies the bought flags into the local catalogue and returns the name to wear. Without a saved
// name or without flags, the first item of the catalogue is worn and the flags keep their
// catalogue values; an empty catalogue gives an empty name, which the applying methods treat as
// "leave alone".
std::string Modificacoes_Bike::VerificarNulo(const std::vector<bool>& listaDados,
                                             const std::string& nomePecaDados,
                                             std::vector<Troca>& listaLocal) {
    if (!nomePecaDados.empty() && !listaDados.empty()) {
        // Record and catalogue may differ in length. With 3 saved flags and 5 items, the first
        // three items take the saved values and the last two keep their own. Flags are matched by
        // position, so inserting or reordering items would hand purchases to other parts; new ones
        // belong at the end.
        const size_t n = std::min(listaDados.size(), listaLocal.size());
        for (size_t i = 0; i < n; ++i) listaLocal[i].comprado = listaDados[i];
        return nomePecaDados;
    }
    return listaLocal.empty() ? std::string() : listaLocal.front().nomedaPeca;
}

// Fills names, flags, colours, pose, fuel and mirror angles from the record, then applies them to
// the model in one go. Fields are overwritten without saving them first.
void Modificacoes_Bike::CarregarDados(const Save::DadosMoto& dados) {
    // Exhausts follow the same rule as VerificarNulo but need their own code, because a Canos is
    // not a Troca and has its name in another field.
    if (!dados.currentCanos.empty() && !dados.canos.empty()) {
        StrCano = dados.currentCanos;
        const size_t n = std::min(dados.canos.size(), canos.size());
        for (size_t i = 0; i < n; ++i) canos[i].comprado = dados.canos[i];
    } else if (!canos.empty()) {
        StrCano = canos.front().nomedoCano;
    }
    for (const Categoria& c : kCategorias)
        this->*c.str = VerificarNulo(dados.*c.flags, dados.*c.current, this->*c.lista);
    if (dados.Pintura.empty()) {
        for (Pintura& p : pinturas)
            if (p.meshRenderer) p.meshRenderer->material().color = p.color;
    } else {
        // Parts beyond the saved colours keep their catalogue colour. The materials are painted by
        // SetarPadrao below.
        const size_t n = std::min(dados.Pintura.size(), pinturas.size());
        for (size_t i = 0; i < n; ++i) pinturas[i].color = dados.Pintura[i];
    }
    // A record that was never saved has no pose or fuel worth restoring, so the motorcycle keeps
    // the place and the fuel it has in the scene.
    if (!dados.primeiraVezDaMoto) {
        BikeController* bike = Moto();
        engine::Transform& t = bike ? bike->transform() : transform();
        if (Finite(dados.position)) t.SetPosition(dados.position);
        if (engine::Quaternion q; Normalised(dados.rotation, q)) t.SetRotation(q);
        if (bike) bike->gasolina = dados.gasolina;
    }
    esquerdo_rotY = dados.rotacao_Y_retrovisorEsquerdo;
    esquerdo_rotZ = dados.rotacao_Z_retrovisorEsquerdo;
    direito_rotY = dados.rotacao_Y_retrovisorDireito;
    direito_rotZ = dados.rotacao_Z_retrovisorDireito;
    vidaRabeta = dados.vidaRabeta;
    // Must stay last: it reads the names, colours and angles set above.
    SetarPadrao();
}

// Shows the item named Str and hides the others. With A shown, B hidden and Str "B", A goes dark
// and B appears, whatever their order in the list. An empty name changes nothing, while a name
// that matches no item hides all that are shown.
void Modificacoes_Bike::setarPadraoTroca(std::vector<Troca>& lista, const std::string& Str) {
    if (Str.empty()) return;
    for (Troca& t : lista) {
        if (!t.pecas) continue;
        if (Shown(t.pecas) && t.nomedaPeca != Str) t.pecas->SetActive(false);
        else if (t.nomedaPeca == Str && !Shown(t.pecas)) t.pecas->SetActive(true);
    }
}

void Modificacoes_Bike::AplicarRetrovisores() {
    if (paidosRetrovisoresEsquerdo)
        paidosRetrovisoresEsquerdo->SetLocalRotation(
            engine::Quaternion::Euler(kMirrorPitch, esquerdo_rotY, esquerdo_rotZ));
    if (paidosRetrovisoresDireito)
        paidosRetrovisoresDireito->SetLocalRotation(
            engine::Quaternion::Euler(kMirrorPitch, direito_rotY, direito_rotZ));
}

// Brings the model back to what is worn and paid for. It serves loading and wearing alike, and
// because it reads just the stored names, colours and angles, calling it again gives the same
// look.
void Modificacoes_Bike::SetarPadrao() {
    // Repainting from the paid colours also wipes out a colour that was merely tried on.
    for (Pintura& p : pinturas)
        if (p.meshRenderer) p.meshRenderer->material().color = p.color;
    if (!StrCano.empty()) {
        for (Canos& c : canos) {
            if (!c.canoObject) continue;
            if (Shown(c.canoObject) && c.nomedoCano != StrCano) c.canoObject->SetActive(false);
            else if (c.nomedoCano == StrCano && !Shown(c.canoObject)) c.canoObject->SetActive(true);
        }
    }
    BikeController* bike = Moto();
    // Wheels need more than showing and hiding: they also hang under a collider and are known to
    // the controller. Without a controller there is nothing to attach them to, so they are treated
    // like ordinary parts.
    if (bike) {
        ApplyWheels(rodasFrente, StrRodaFrente, bike->meshFrontWheel, bike->coll_frontWheel.get(), bike);
        ApplyWheels(rodasTras, StrRodaTras, bike->meshRearWheel, bike->coll_rearWheel.get(), bike);
    } else {
        setarPadraoTroca(rodasFrente, StrRodaFrente);
        setarPadraoTroca(rodasTras, StrRodaTras);
    }
    setarPadraoTroca(frentes, StrFrente);
    setarPadraoTroca(rabetas, StrRabeta);
    setarPadraoTroca(paralamas, StrParalama);
    setarPadraoTroca(guidoes, StrGuidao);
    setarPadraoTroca(alcinhas, StrAlcinha);
    setarPadraoTroca(bancos, StrBanco);
    setarPadraoTroca(tanques, StrTanque);
    setarPadraoTroca(laterais, StrLateral);
    setarPadraoTroca(bacalhaus, StrBacalhau);
    setarPadraoTroca(baus, StrBau);
    setarPadraoTroca(protetores, StrProtetor);
    setarPadraoTroca(suportes, StrSuporte);
    setarPadraoTroca(amortecedoresDirecao, StrAmortecedorDirecao);
    setarPadraoTroca(retrovisoresEsquerdo, StrRetrovisorEsquerdo);
    setarPadraoTroca(retrovisoresDireito, StrRetrovisorDireito);
    AplicarRetrovisores();
    // Runs after the exhausts are settled, so a previewed exhaust's sound gives way to that of the
    // worn one.
    playEngineWorkSound();
}

// Builds the record that CarregarDados can read back. Flags and colours are written in catalogue
// order, because loading matches them by position.
Save::DadosMoto Modificacoes_Bike::Dados() const {
    Save::DadosMoto d;
    // Marks the record as used, which is what lets the next load restore position, rotation and
    // fuel.
    d.primeiraVezDaMoto = false;
    const BikeController* bike = Moto();
    const engine::Transform& t = bike ? bike->transform() : transform();
    d.position = t.position();
    d.rotation = t.rotation();
    // With no controller, the record's default fuel stands.
    d.gasolina = bike ? bike->gasolina : d.gasolina;
    d.rotacao_Y_retrovisorEsquerdo = esquerdo_rotY;
    d.rotacao_Z_retrovisorEsquerdo = esquerdo_rotZ;
    d.rotacao_Y_retrovisorDireito = direito_rotY;
    d.rotacao_Z_retrovisorDireito = direito_rotZ;
    d.currentCanos = StrCano;
    for (const Canos& c : canos) d.canos.push_back(c.comprado);
    // Uses the same table as loading, so a category added there is both saved and restored.
    for (const Categoria& c : kCategorias) {
        d.*c.current = this->*c.str;
        for (const Troca& item : this->*c.lista) (d.*c.flags).push_back(item.comprado);
    }
    d.vidaRabeta = vidaRabeta;
    // The paid colours: a preview on the model is never saved.
    for (const Pintura& p : pinturas) d.Pintura.push_back(p.color);
    return d;
}

void Modificacoes_Bike::SetarDados() {
    const BikeController* bike = Moto();
    // The record is filed under the motorcycle's own Moto value, the same key that Start looks up;
    // without a controller there is no key to file it under.
    if (!bike) {
        engine::Log::Line("Modificacoes_Bike: no motorcycle under the parts; nothing saved");
        return;
    }
    Save::CloudVariables::SetInformacoesMoto(bike->Moto, Dados());
}

void Modificacoes_Bike::LigarMoto() {
    if (AudioSource* u = audiosSources.UniversalSound.get()) {
        u->Stop();
        // MotorSound bends the pitch of this same source, so without the reset the starting sound
        // would play at the last engine pitch.
        u->pitch = 1.0f;
        u->PlayOneShot(audiosSources.engineStartSound);
    }
    playEngineWorkSound();
}

// Goes by the exhaust that is shown, not by StrCano, and starts its three loops again from their
// clips. With no exhaust shown, the sources keep what they had.
void Modificacoes_Bike::playEngineWorkSound() {
    for (const Canos& cano : canos) {
        if (!cano.canoObject || !cano.canoObject->activeInHierarchy()) continue;
        Loop(audiosSources.UniversalSound, cano.IdleRPM);
        Loop(audiosSources.highRPMAudio, cano.highRPM);
        Loop(audiosSources.corteRPMAudio, cano.corteGiro);
    }
}

// Mixes the three loops by engine speed each frame. At 6000 of 12000 rpm r is 0.5: the idle loop
// plays at pitch 1.5 and volume 0.5, the high loop at pitch 0.5 and volume 0.5. As the speed
// climbs, one fades into the other.
void Modificacoes_Bike::MotorSound() {
    const BikeController* bike = BikeController::Instance;
    if (!bike || !bike->ligada) {
        // The loops run on silently, so switching on needs no restart to be heard.
        Mute(audiosSources.UniversalSound);
        Mute(audiosSources.highRPMAudio);
        Mute(audiosSources.corteRPMAudio);
        return;
    }
    // A model without a maximum would give a ratio of infinity or not-a-number; it sounds at idle.
    const float r = bike->MaxEngineRPM > 0.0f ? std::fabs(bike->EngineRPM / bike->MaxEngineRPM) : 0.0f;
    const float dt = world().time.deltaTime();
    if (AudioSource* idle = audiosSources.UniversalSound.get()) {
        idle->pitch = r + 1.0f;
        idle->SetVolume(1.0f - r);
    }
    AudioSource* high = audiosSources.highRPMAudio.get();
    if (high) high->pitch = r;
    AudioSource* limiter = audiosSources.corteRPMAudio.get();
    const bool onLimiter = bike->EngineRPM >= bike->MaxEngineRPM;
    // On the limiter the high loop drops by half to leave room for the limiter loop: at exactly
    // full speed r is 1 and its volume is 0.5.
    if (high) high->SetVolume(onLimiter ? r - 0.5f : r);
    if (limiter) {
        const float target = onLimiter ? r : 0.0f;
        const float t = dt * (onLimiter ? kLimiterRise : kLimiterFall);
        // Moves a share of the remaining distance each frame, scaled by dt so that the swell lasts
        // about as long at other frame rates. With dt 0.02 on the limiter the share is 0.16, so a
        // volume of 0 becomes 0.16 and then about 0.29; below it the share is 0.2, and 1 falls to
        // 0.8 and then 0.64.
        limiter->pitch = Mathf::Lerp(limiter->pitch, target, t);
        limiter->SetVolume(Mathf::Lerp(limiter->volume(), target, t));
    }
}

void Modificacoes_Bike::Skid_Gear() {
    const BikeController* bike = BikeController::Instance;
    if (!bike) return;
    // Comparing with the last gear heard makes the sound play once per change, up or down, instead
    // of on each update.
    if (bike->CurrentGear != lastGear) {
        if (AudioSource* u = audiosSources.UniversalSound.get()) u->PlayOneShot(audiosSources.gearingSound);
        lastGear = bike->CurrentGear;
    }
    RearSkid(*bike);
    FrontSkid(*bike);
}

// The flag turns a lasting slide into a single start: Play is called when the grip first drops
// below the limit, not on each frame of the slide. Both grip and speed must agree to start, while
// either one is enough to stop.
void Modificacoes_Bike::RearSkid(const BikeController& bike) {
    const engine::WheelCollider* rear = bike.coll_rearWheel.get();
    if (!rear) return;
    const float s = rear->sidewaysFriction.stiffness;
    if (s < kRearSkidStiffness && !isSkidingRear && bike.bikeSpeed > kSkidMinSpeed) {
        StartSkid(isSkidingRear);
    } else if ((s >= kRearSkidStiffness && isSkidingRear) || bike.bikeSpeed <= kSkidMinSpeed) {
        StopSkid(isSkidingRear);
    }
}

void Modificacoes_Bike::FrontSkid(const BikeController& bike) {
    const engine::WheelCollider* front = bike.coll_frontWheel.get();
    if (!front) return;
    const float t = front->brakeTorque;
    const float p = bike.frontBrakePower;
    if (t >= p - kFrontSkidMargin && !isSkidingFront && bike.bikeSpeed > kSkidMinSpeed) {
        StartSkid(isSkidingFront);
    } else if ((t < p && isSkidingFront) || bike.bikeSpeed <= kSkidMinSpeed) {
        StopSkid(isSkidingFront);
    }
}

// Both wheels share the one source: starting for one restarts it, stopping for one silences both.
void Modificacoes_Bike::StartSkid(bool& flag) {
    if (audiosSources.skidSound) audiosSources.skidSound->Play();
    flag = true;
}

void Modificacoes_Bike::StopSkid(bool& flag) {
    if (audiosSources.skidSound) audiosSources.skidSound->Stop();
    flag = false;
}

// ---- Workshop: previewing, buying, wearing and painting ----

namespace {

// A Troca category by its workshop text.
struct TipoTroca {
    const char* tipo;
    std::vector<Troca> Modificacoes_Bike::*lista;
    std::string Modificacoes_Bike::*str;
};

// Drives the workshop, as kCategorias drives saving and loading. A new category needs a row in
// both tables and a call in SetarPadrao. Exhausts have no row, since their list holds another
// type.
constexpr TipoTroca kTipos[] = {
    {TiposOficina::TipoFrente, &Modificacoes_Bike::frentes, &Modificacoes_Bike::StrFrente},
    {TiposOficina::TipoRabeta, &Modificacoes_Bike::rabetas, &Modificacoes_Bike::StrRabeta},
    {TiposOficina::TipoRodaTras, &Modificacoes_Bike::rodasTras, &Modificacoes_Bike::StrRodaTras},
    {TiposOficina::TipoRodaFrente, &Modificacoes_Bike::rodasFrente, &Modificacoes_Bike::StrRodaFrente},
    {TiposOficina::TipoRetrovisorEsquerdo, &Modificacoes_Bike::retrovisoresEsquerdo,
     &Modificacoes_Bike::StrRetrovisorEsquerdo},
    {TiposOficina::TipoRetrovisorDireito, &Modificacoes_Bike::retrovisoresDireito,
     &Modificacoes_Bike::StrRetrovisorDireito},
    {TiposOficina::TipoParalama, &Modificacoes_Bike::paralamas, &Modificacoes_Bike::StrParalama},
    {TiposOficina::TipoGuidao, &Modificacoes_Bike::guidoes, &Modificacoes_Bike::StrGuidao},
    {TiposOficina::TipoAlcinha, &Modificacoes_Bike::alcinhas, &Modificacoes_Bike::StrAlcinha},
    {TiposOficina::TipoBau, &Modificacoes_Bike::baus, &Modificacoes_Bike::StrBau},
    {TiposOficina::TipoProtetor, &Modificacoes_Bike::protetores, &Modificacoes_Bike::StrProtetor},
    {TiposOficina::TipoSuporte, &Modificacoes_Bike::suportes, &Modificacoes_Bike::StrSuporte},
    {TiposOficina::TipoBancos, &Modificacoes_Bike::bancos, &Modificacoes_Bike::StrBanco},
    {TiposOficina::TipoTanques, &Modificacoes_Bike::tanques, &Modificacoes_Bike::StrTanque},
    {TiposOficina::TipoLateral, &Modificacoes_Bike::laterais, &Modificacoes_Bike::StrLateral},
    {TiposOficina::TipoBacalhau, &Modificacoes_Bike::bacalhaus, &Modificacoes_Bike::StrBacalhau},
    {TiposOficina::TipoAmortecedorDirecao, &Modificacoes_Bike::amortecedoresDirecao,
     &Modificacoes_Bike::StrAmortecedorDirecao},
};

// Asked for at each use, as it points into the Interface instance, which may not exist. Callers
// skip the texts when it is null, and the purchase itself still goes on.
Classes::Oficina* Oficina() { return Interface::Instance ? &Interface::Instance->oficina : nullptr; }

void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (t) t->text = s;
}

void Show(const engine::Ref<engine::Object>& o, bool shown) {
    if (o) o->SetActive(shown);
}

void HideIfShown(const engine::Ref<engine::Object>& o) {
    if (Shown(o)) o->SetActive(false);
}

std::string PriceText(float valor) { return engine::NumberFormat::ToString(valor); }

}  // namespace

// Compares the squared distance over all four channels with 1e-10, a distance of 0.00001. That
// absorbs float rounding, yet one step of an 8-bit channel still differs: 1/255 squared is about
// 0.000015.
bool Modificacoes_Bike::MesmaCor(engine::Color a, engine::Color b) {
    const double dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10;
}

// Returns the live list, so changes made through the pointer reach the motorcycle. The exhaust
// text and unknown texts give null.
std::vector<Troca>* Modificacoes_Bike::ListaDoTipo(const std::string& tipo) {
    for (const TipoTroca& t : kTipos)
        if (tipo == t.tipo) return &(this->*t.lista);
    return nullptr;
}

// Records the name to wear and leaves the model alone; SetarPadrao makes it visible. An unknown
// type changes nothing.
void Modificacoes_Bike::usarPeca(const std::string& tipo, const std::string& nomeDaPeca) {
    if (tipo == TiposOficina::TipoCano) {
        StrCano = nomeDaPeca;
        return;
    }
    for (const TipoTroca& t : kTipos)
        if (tipo == t.tipo) this->*t.str = nomeDaPeca;
}

// The item tapped: its name, and its price with "Comprar" until bought, "Usar" after.
void Modificacoes_Bike::MostrarItem(const std::string& nome, bool comprado, float valor) {
    Classes::Oficina* ui = Oficina();
    if (!ui) return;
    SetText(ui->txtNomedaPeca, nome);
    SetText(ui->txtMensagem, "");
    Show(ui->btnComprar, true);
    SetText(ui->txtValordaPeca, comprado ? std::string() : PriceText(valor));
    SetText(ui->txtComprar, comprado ? "Usar" : "Comprar");
}

// Previews one item without touching the worn name or the bought flag.
void Modificacoes_Bike::TrocarPeca(const std::vector<Troca*>& lista, const std::string& nomePeca) {
    for (Troca* t : lista) {
        if (!t) continue;
        // Hiding comes before the name test and the loop runs on past the match, so items on both
        // sides of the chosen one end up hidden.
        HideIfShown(t->pecas);
        if (t->nomedaPeca != nomePeca) continue;
        Show(t->pecas, true);
        MostrarItem(t->nomedaPeca, t->comprado, t->valor);
    }
}

// Previews an exhaust by sight and sound. StrCano keeps the worn one, so SetarPadrao can bring
// back both its look and its loops.
void Modificacoes_Bike::Trocarcanos(const std::string& nomeCano) {
    for (Canos& c : canos) {
        HideIfShown(c.canoObject);
        if (c.nomedoCano != nomeCano) continue;
        Show(c.canoObject, true);
        MostrarItem(c.nomedoCano, c.comprado, c.valor);
        // Heard at once, so the player can choose by ear.
        Loop(audiosSources.UniversalSound, c.IdleRPM);
        Loop(audiosSources.highRPMAudio, c.highRPM);
        Loop(audiosSources.corteRPMAudio, c.corteGiro);
    }
}

// Previews a wheel and makes it the controller's current mesh, so it sits on the collider even
// before it is bought. StrRodaFrente and StrRodaTras stay as they were, and ApplyWheels uses them
// to swap the worn wheel back.
void Modificacoes_Bike::TrocarRoda(std::vector<Troca>& lista, const std::string& nomePeca, bool frente) {
    BikeController* bike = Moto();
    for (Troca& t : lista) {
        HideIfShown(t.pecas);
        if (t.nomedaPeca != nomePeca) continue;
        Show(t.pecas, true);
        MostrarItem(t.nomedaPeca, t.comprado, t.valor);
        if (!bike || !t.pecas) continue;
        engine::Ref<engine::Object>& mesh = frente ? bike->meshFrontWheel : bike->meshRearWheel;
        engine::WheelCollider* coll = frente ? bike->coll_frontWheel.get() : bike->coll_rearWheel.get();
        // Same order as in ApplyWheels: the wheel being replaced goes back under the motorcycle
        // while `mesh` still points to it.
        if (mesh && mesh.get() != t.pecas.get()) mesh->transform().SetParent(&bike->transform(), true);
        mesh = t.pecas;
        if (coll) t.pecas->transform().SetParent(&coll->transform(), true);
    }
}

void Modificacoes_Bike::TrocarRodaFrente(const std::string& nomePeca) {
    TrocarRoda(rodasFrente, nomePeca, true);
}

void Modificacoes_Bike::TrocarRodaTras(const std::string& nomePeca) {
    TrocarRoda(rodasTras, nomePeca, false);
}

// One button, two presses: the first buys and the second wears. The result is true just when this
// call made the purchase, so callers can tell a new item from one that is put on again.
bool Modificacoes_Bike::ComprarOuUsar(bool& comprado, float valor, const std::function<void()>& wear) {
    CoinSystem_Save* wallet = CoinSystem_Save::Instance;
    if (!comprado) {
        // The wallet takes the price and the flag is set in one step, or neither happens (the
        // insufficient-money notice shows).
        if (!wallet) return false;
        const bool bought = wallet->PayFor(valor, [&comprado] {
            comprado = true;
            return true;
        });
        if (!bought) return false;
        if (Classes::Oficina* ui = Oficina()) {
            SetText(ui->txtMensagem, "Comprado com Sucesso!");
            SetText(ui->txtValordaPeca, "");
            SetText(ui->txtComprar, "Usar");
        }
        // Returns without wearing: the item stays on the model as a preview, and the worn name
        // changes on the next press.
        return true;
    }
    // `wear` must store the new name first, because SetarPadrao shows whatever the names say and
    // would otherwise put the old part back.
    wear();
    SetarPadrao();
    if (Classes::Oficina* ui = Oficina()) Show(ui->btnComprar, false);
    return false;
}

void Modificacoes_Bike::ComprarPeca(const std::vector<Troca*>& lista, const std::string& nomePeca,
                                    const std::string& tipo) {
    for (Troca* t : lista) {
        if (!t || t->nomedaPeca != nomePeca) continue;
        const bool bought = ComprarOuUsar(t->comprado, t->valor, [&] { usarPeca(tipo, nomePeca); });
        // A new tail comes with its full life; wearing one again does not renew it, or swapping
        // tails would undo the scraping for free.
        if (bought && tipo == TiposOficina::TipoRabeta && !rabetas.empty() &&
            nomePeca != rabetas.back().nomedaPeca)
            vidaRabeta = 100.0f;
        return;  // names are unique in a list: one press buys or wears one item
    }
}

void Modificacoes_Bike::comprarCano(const std::string& nomeCano) {
    for (Canos& c : canos) {
        if (c.nomedoCano != nomeCano) continue;
        // Exhausts share the buying rules and differ just in how the worn name is stored.
        ComprarOuUsar(c.comprado, c.valor, [&] { StrCano = nomeCano; });
        return;
    }
}

void Modificacoes_Bike::ComprarRodaFrente(const std::string& nomePeca) {
    for (Troca& t : rodasFrente) {
        if (t.nomedaPeca != nomePeca) continue;
        ComprarOuUsar(t.comprado, t.valor, [&] { StrRodaFrente = nomePeca; });
        return;
    }
}

void Modificacoes_Bike::ComprarRodaTras(const std::string& nomePeca) {
    for (Troca& t : rodasTras) {
        if (t.nomedaPeca != nomePeca) continue;
        ComprarOuUsar(t.comprado, t.valor, [&] { StrRodaTras = nomePeca; });
        return;
    }
}

// Selects a part for painting and points the colour picker at it. Paint has no bought state, so
// the price is shown at each selection and the button reads "Pintar".
void Modificacoes_Bike::trocarPinturas(const std::string& nomePeca) {
    Classes::Oficina* ui = Oficina();
    if (ui) {
        SetText(ui->txtNomedaPeca, nomePeca);
        SetText(ui->txtMensagem, "");
        Show(ui->btnComprar, true);
    }
    // Resets all parts first, so a colour tried on one part does not linger when another is
    // chosen.
    for (Pintura& p : pinturas)
        if (p.meshRenderer) p.meshRenderer->material().color = p.color;
    for (Pintura& p : pinturas) {
        if (p.nomedaPeca != nomePeca) continue;
        if (p.meshRenderer) p.meshRenderer->material().color = p.color;
        if (ColorPickerTester* picker = ColorPickerTester::Instance; picker && p.meshRenderer) {
            // The renderer is handed over before SetColor, so that call already finds the newly
            // chosen part.
            picker->_renderer = p.meshRenderer;
            picker->SetColor();
        }
        if (ui) {
            SetText(ui->txtValordaPeca, PriceText(p.valor));
            Show(ui->btnComprar, true);
            SetText(ui->txtComprar, "Pintar");
        }
    }
}

// Buys the colour now seen on the part: the preview on the material is the player's choice, and
// p.color is the last one paid for.
void Modificacoes_Bike::ComprarPinturas(const std::string& nomePeca) {
    CoinSystem_Save* wallet = CoinSystem_Save::Instance;
    for (Pintura& p : pinturas) {
        if (p.nomedaPeca != nomePeca) continue;
        if (!wallet) return;
        // Tested before the colours are compared, so a player who is short of money gets that
        // notice even if nothing would change. A balance equal to the price is enough.
        if (wallet->GetVombroCoin() < p.valor) {
            wallet->GetVombroCoinInsuficiente();
            return;
        }
        if (!p.meshRenderer) return;
        const engine::Color shown = p.meshRenderer->material().color;
        Classes::Oficina* ui = Oficina();
        // Refuses to charge for a colour the part already has.
        if (MesmaCor(p.color, shown)) {
            if (ui) SetText(ui->txtMensagem, "A peça ja esta com essa cor.");
            return;
        }
        if (wallet->PayFor(p.valor,
                           [&p, shown] {
                               // The material already shows this colour, so storing it is all that
                               // is needed; from here on SetarPadrao and Dados use it too.
                               p.color = shown;
                               return true;
                           }) &&
            ui)
            SetText(ui->txtMensagem, "Pintado com Sucesso!");
        return;
    }
}
