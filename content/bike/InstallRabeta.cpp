/*
 * Adds the dragging tail to the motorcycle: a trigger box behind the rear wheel with its own
 * scrape and crack sounds, and two HUD panels for the coins earned and the broken tail. The sounds
 * are synthesized here, from fixed seeds, so they come out alike on each run. The panels go to the
 * registry's drag system, while the tail is linked to the bike's controller and parts. Either half
 * can be installed without the other.
 */
#include "content/bike/InstallRabeta.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "bike/Modificacoes_Bike.h"
#include "bike/RabetaColision.h"
#include "content/GameSceneSetup.h"
#include "content/ui/ScreenWidgets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/Interface.h"

namespace quirandel::content {

namespace {

using engine::Object;
using engine::Vector3;
namespace W = ScreenWidgets;

// Samples per second. The buffers and the clips made from them must share it, or pitch and length
// would shift.
constexpr int kRate = 22050;

// Plastic dragged on asphalt: bright noise with a slow rasp, seamless as a loop.
std::vector<float> Scrape() {
    engine::Random r(29);
    std::vector<float> out(kRate);  // one second
    float low = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Moves 0.6 of the way to each new random value, which softens the noise: from 0, two
        // draws of 1 give 0.6 and then 0.84.
        low += 0.6f * (r.Range(-1.0f, 1.0f) - low);
        // Swings between 0.5 and 1 nine times. The whole number of swings in the one-second buffer
        // lets the rasp meet itself at the loop point.
        const float rasp = 0.75f + 0.25f * std::sin(2.0f * 3.14159265f * 9.0f * t);
        out[i] = 0.45f * low * rasp;
    }
    return out;
}

// A crack: a short burst of noise falling fast.
std::vector<float> Crack() {
    engine::Random r(31);
    std::vector<float> out(static_cast<size_t>(0.5f * kRate));
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The last factor ramps up from 0 over 1.25 ms, about 28 samples, so the burst does not
        // begin with a jump; by the end the decay has brought it below a thousandth.
        out[i] = 0.9f * r.Range(-1.0f, 1.0f) * std::exp(-t * 14.0f) * std::min(1.0f, t * 800.0f);
    }
    return out;
}

engine::AudioSource* Sound(Object& owner, std::shared_ptr<engine::AudioClip> clip, bool loop) {
    auto* src = owner.AddComponent<engine::AudioSource>();
    src->clip = std::move(clip);
    src->loop = loop;
    return src;
}

// Behind the rear wheel, above it, clear of the body's collider: it reaches the road only in a
// wheelie of some 40 degrees.
void BuildTail(engine::Scene& s, const GameSceneSetup& setup, Modificacoes_Bike& parts) {
    const MotoObjects& moto = setup.bike.moto;
    const MotoModel& m = setup.model;
    // Smaller z is further back. With the wheel's limit at -1.15 and the body's back at -1.0, the
    // tail goes to min(-1.15, -1.2) = -1.2, clear of both.
    const float behind = m.rear.position.z - m.rear.radius - 0.15f;
    const float bodyBack = m.bodyCenter.z - m.bodySize.z * 0.5f;
    Object* tail = s.CreateObject("RabetaColision", &moto.root->transform());
    tail->transform().SetLocalPosition({0.0f, m.rear.position.y + 0.2f, std::min(behind, bodyBack - 0.2f)});
    tail->AddComponent<engine::BoxCollider>(Vector3{0.25f, 0.12f, 0.3f}, Vector3{})->SetTrigger(true);
    // A body of its own carried by the motorcycle, so its contacts are the tail's alone.
    tail->AddComponent<engine::Rigidbody>()->SetKinematic(true);
    // These are plain links to the bike's own components; the tail is a child of the same root
    // that carries them.
    auto* r = tail->AddComponent<RabetaColision>();
    r->scriptBike = moto.controller;
    r->modificacoes_Bike = &parts;
    r->SomArrastandoRabeta =
        Sound(*tail, engine::AudioClip::Create("rabetaArrastando", Scrape(), kRate), true);
    r->SomRabetaQuebrando = Sound(*tail, engine::AudioClip::Create("rabetaQuebrando", Crack(), kRate), false);
}

void BuildPanels(engine::Scene& s, Classes::SistemaArrastarRabeta& r) {
    Object* canvas = W::Canvas(s, "HUD_Rabeta", 3);
    Object* panel = W::Widget(s, "panelArrastarRabeta", &canvas->transform(), {0.5f, 1.0f}, {0.0f, -110.0f},
                              {220.0f, 56.0f});
    W::Panel(panel, W::kPanel);
    engine::Text* earned = W::Label(s, panel, "+0", 34);
    earned->color = {1.0f, 0.85f, 0.2f, 1.0f};
    r.vombroCoinGanho = earned;
    panel->SetActive(false);
    r.panel = panel;

    // Set 70 units below the earnings panel, more than the height of either, so both can show at
    // once without overlapping.
    Object* broken =
        W::Widget(s, "panelQuebrou", &canvas->transform(), {0.5f, 1.0f}, {0.0f, -180.0f}, {520.0f, 64.0f});
    W::Panel(broken, {0.45f, 0.05f, 0.05f, 0.85f});
    W::Label(s, broken, "A rabeta quebrou! Compre outra na oficina.", 24);
    broken->SetActive(false);
    r.panelQuebrou = broken;
}

}  // namespace

// Needs the motorcycle installed first. An empty rig has a null root, so the panels are still
// built but no tail is; without a registry it is the other way round.
void InstallRabeta(GameSceneSetup& setup) {
    if (setup.ui) BuildPanels(setup.scene, setup.ui->sistemaArrastarRabeta);
    Object* root = setup.bike.moto.root;
    auto* parts = root ? root->GetComponent<Modificacoes_Bike>() : nullptr;
    if (parts && setup.bike.moto.controller) BuildTail(setup.scene, setup, *parts);
}

}  // namespace quirandel::content
