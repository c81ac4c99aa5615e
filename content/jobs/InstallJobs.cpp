#include "content/jobs/InstallJobs.h"

#include <memory>
#include <string>

#include "bike/Modificacoes_Bike.h"
#include "content/GameSceneSetup.h"
#include "content/ui/ScreenWidgets.h"
#include "engine/animation/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Interface.h"
#include "jobs/Coletar_Passageiro.h"
#include "jobs/Finalizar.h"
#include "jobs/PassengerPose.h"
#include "jobs/Trabalhos.h"
#include "jobs/coletar.h"

namespace quirandel::content {

namespace {

using engine::Object;
using engine::Ref;
using engine::Vector3;
namespace W = ScreenWidgets;

// Named spots just outside each volume, for scripts and tools that bring the rider beside the
// pick-up or the drop: they move with the object they belong to.
constexpr const char* kAoLadoDaColeta = "Ao lado da Coleta";
constexpr const char* kAoLadoDaEntrega = "Ao lado da Entrega";

void Spot(engine::Scene& s, const char* name, Object& owner, Vector3 local) {
    s.CreateObject(name, &owner.transform())->transform().SetLocalPosition(local);
}

void WireVolumes(engine::Scene& s, Classes::DestinosGPS& d) {
    // Food and parcels: on foot, so the spot is on the sidewalk beside them.
    for (Object* goods : {d.comida.get(), d.pacote.get()}) {
        if (!goods) continue;
        goods->AddComponent<coletar>();
        Spot(s, kAoLadoDaColeta, *goods, {3.0f, 0.0f, 0.0f});
    }
    // Passengers: from the motorcycle, so the spot is out in the street.
    for (Classes::Passageiro& p : d.passageiros) {
        if (!p.passageiro) continue;
        p.passageiro->AddComponent<Coletar_Passageiro>();
        p.passageiro->AddComponent<engine::Animator>();  // "subir": seated on the pillion
        if (engine::Transform* figure = p.passageiro->transform().Find("Modelo")) {
            // Seated, the figure is a torso and head rising from the pillion.
            auto* pose = p.passageiro->AddComponent<PassengerPose>();
            pose->figure = Ref<engine::Transform>(figure);
            pose->seatedPosition = {0.0f, 0.55f, 0.2f};
            pose->seatedScale = {figure->localScale().x, 0.55f, figure->localScale().z};
        }
        Spot(s, kAoLadoDaColeta, *p.passageiro, {0.0f, 0.0f, 5.5f});
    }
    if (d.local_Entrega) {
        d.local_Entrega->AddComponent<Finalizar>();
        Spot(s, kAoLadoDaEntrega, *d.local_Entrega, {0.0f, 0.0f, 6.5f});
    }
}

// A bag wrapped round the first top box of the motorcycle, hidden until a delivery carries it.
Ref<Object> Bag(engine::Scene& s, engine::Transform& box, const std::string& name, engine::Color color) {
    // The box's own shape is its first child; the bag covers it, a little larger.
    engine::Transform* shape = box.childCount() > 0 ? box.GetChild(0) : nullptr;
    Object* bag = s.CreateObject(name, &box);
    if (shape) {
        bag->transform().SetLocalPosition(shape->localPosition());
        bag->transform().SetLocalRotation(shape->localRotation());
    }
    Vector3 size = shape ? shape->localScale() : Vector3{0.4f, 0.4f, 0.4f};
    bag->transform().SetLocalScale(size + Vector3{0.06f, 0.06f, 0.06f});
    auto* r = bag->AddComponent<engine::MeshRenderer>();
    r->mesh = engine::Mesh::Primitive(engine::PrimitiveType::Box);
    r->SetSharedMaterial(engine::Material::Create(name, color));
    bag->SetActive(false);
    return Ref<Object>(bag);
}

void BuildBags(engine::Scene& s, const RidingRig& rig, Classes::SistemaDeTrabalho& hud) {
    auto* parts = rig.moto.root ? rig.moto.root->GetComponent<Modificacoes_Bike>() : nullptr;
    // A motorcycle without top boxes carries no bag (the jobs check for them).
    if (!parts || parts->baus.empty() || !parts->baus.front().pecas) return;
    engine::Transform& box = parts->baus.front().pecas->transform();
    hud.mochila_Eats = Bag(s, box, "mochila_Eats", {0.2f, 0.75f, 0.25f, 1.0f});
    hud.mochila_Cedex = Bag(s, box, "mochila_Cedex", {0.95f, 0.7f, 0.1f, 1.0f});
}

void BuildHud(engine::Scene& s, Classes::SistemaDeTrabalho& hud) {
    Object* canvas = W::Canvas(s, "HUD_Trabalho", 3);
    engine::Transform* c = &canvas->transform();
    // Right of the centre, above the riding pedals and the walking pad.
    engine::Button* collect =
        W::ButtonWidget(s, "btn_Coletar", c, {0.5f, 0.0f}, {250.0f, 300.0f}, {200.0f, 64.0f}, "Coletar");
    collect->onClick.AddListener([] {
        if (Trabalhos* t = Trabalhos::Instance; t && !t->destroyed()) t->Coletar();
    });
    collect->gameObject().SetActive(false);
    hud.btn_Coletar = Ref<Object>(&collect->gameObject());
    engine::Button* finish =
        W::ButtonWidget(s, "btn_Finalizar", c, {0.5f, 0.0f}, {250.0f, 300.0f}, {200.0f, 64.0f}, "Finalizar");
    finish->onClick.AddListener([] {
        if (Trabalhos* t = Trabalhos::Instance; t && !t->destroyed()) t->Finalizar();
    });
    finish->gameObject().SetActive(false);
    hud.btn_Finalizar = Ref<Object>(&finish->gameObject());

    Object* panel = W::Widget(s, "panelPagamento", c, {0.5f, 0.5f}, {0.0f, 40.0f}, {360.0f, 220.0f});
    W::Panel(panel, {0.05f, 0.1f, 0.08f, 0.9f});
    engine::Transform* p = &panel->transform();
    W::Label(s, W::Widget(s, "Titulo", p, {0.5f, 1.0f}, {0.0f, -26.0f}, {320.0f, 36.0f}), "Pagamento", 24);
    W::Label(s, W::Widget(s, "Moeda", p, {0.0f, 1.0f}, {70.0f, -78.0f}, {110.0f, 36.0f}), "VombroCoin", 18);
    hud.valor_Pagamento = Ref<engine::Text>(W::Label(
        s, W::Widget(s, "valor_Pagamento", p, {1.0f, 1.0f}, {-110.0f, -78.0f}, {200.0f, 36.0f}), "", 24));
    W::Label(s, W::Widget(s, "Experiencia", p, {0.0f, 1.0f}, {70.0f, -122.0f}, {110.0f, 36.0f}), "Exp", 18);
    hud.valor_Exp = Ref<engine::Text>(
        W::Label(s, W::Widget(s, "valor_Exp", p, {1.0f, 1.0f}, {-110.0f, -122.0f}, {200.0f, 36.0f}), "", 24));
    engine::Button* ok =
        W::ButtonWidget(s, "btnFecharPagamento", p, {0.5f, 0.0f}, {0.0f, 38.0f}, {140.0f, 48.0f}, "OK");
    ok->onClick.AddListener([panel] { panel->SetActive(false); });
    panel->SetActive(false);
    hud.panelPagamento = Ref<Object>(panel);
}

}  // namespace

void InstallJobs(GameSceneSetup& setup) {
    if (!setup.ui) return;
    Interface& ui = *setup.ui;
    ui.gameObject().AddComponent<Trabalhos>();
    WireVolumes(setup.scene, ui.targetGPS);
    BuildBags(setup.scene, setup.bike, ui.sistemaDeTrabalhoUI);
    BuildHud(setup.scene, ui.sistemaDeTrabalhoUI);
}

}  // namespace quirandel::content
