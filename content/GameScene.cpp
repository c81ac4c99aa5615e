#include "content/GameScene.h"

#include <filesystem>
#include <string>

#include "bike/BikeController.h"
#include "bike/ControlHub.h"
#include "bike/InputNames.h"
#include "bike/ReferenciaMoto.h"
#include "bike/keyboardControls.h"
#include "content/bike/InstallLights.h"
#include "content/bike/RiderFigure.h"
#include "content/city/CityBuilder.h"
#include "content/hud/RidingHud.h"
#include "content/world/InstallZones.h"
#include "content/world/WorldInstaller.h"
#include "engine/loop/World.h"
#include "engine/physics/CollisionMesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/RefImpl.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/FPSDisplay.h"
#include "game/Interface.h"
#include "game/MensagemUniversal.h"
#include "save/CloudVariables.h"

namespace quirandel::content {

namespace {

using engine::Object;
using engine::Scene;
using engine::Vector3;

Object* Painted(Scene& s, const std::string& name, engine::Transform* parent, Vector3 pos, Vector3 scale,
                const std::shared_ptr<engine::Material>& m) {
    Object* o = s.CreateObject(name, parent);
    o->transform().SetLocalPosition(pos);
    o->transform().SetLocalScale(scale);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = engine::Mesh::Primitive(engine::PrimitiveType::Box);
    r->SetSharedMaterial(m);
    return o;
}

// The saved steering mode decides which control set shows and which axis steers; an unknown mode
// falls back to the one of a new record.
void ApplyControlMode(Interface& ui, ControlHub& hub, int mode) {
    if (mode < 0 || mode > 2) mode = 0;
    hub.stringHorizontal = std::string(InputNames::kSteerAxisOfMode[mode]);
    Classes::Controles& c = ui.controles;
    if (c.controlesInclinacao) c.controlesInclinacao->SetActive(mode == 0);
    if (c.controlesGuidao) c.controlesGuidao->SetActive(mode == 1);
    if (c.controlesSetas) c.controlesSetas->SetActive(mode == 2);
}

void BuildFpsDisplay(Scene& s, Object* hud) {
    Object* o = s.CreateObject("FPS", &hud->transform());
    auto* r = o->AddComponent<engine::RectTransform>();
    r->anchorMin = r->anchorMax = {0.0f, 1.0f};
    r->anchoredPosition = {90.0f, -16.0f};
    r->sizeDelta = {170.0f, 26.0f};
    auto* t = o->AddComponent<engine::Text>();
    t->fontSize = 14;
    o->AddComponent<FPSDisplay>()->txtFPS = engine::Ref<engine::Text>(t);
}

// Copies the city's place lists and points into the registry.
void WireCity(Interface& ui, const CityObjects& city) {
    Classes::DestinosGPS& gps = ui.targetGPS;
    gps.pontosDeEntregas = city.pontosDeEntregas;
    gps.barraquinhasDeLanches = city.barraquinhasDeLanches;
    gps.restaurantes = city.restaurantes;
    gps.transportadoras = city.transportadoras;
    gps.postosDeGasolinas = city.postosDeGasolinas;
    gps.hospitais = city.hospitais;
    gps.oficinas = city.oficinas;
    gps.lojasDeRoupas = city.lojasDeRoupas;
    gps.garagens = city.garagens;
    gps.casas = city.casas;
    gps.ruasDoGrau = city.ruasDoGrau;
    for (const CityPassenger& p : city.passageiros) gps.passageiros.push_back({p.passageiro, p.marker});
    gps.pacote = city.pacote;
    gps.comida = city.comida;
    gps.local_Entrega = city.local_Entrega;

    Classes::Componentes& c = ui.componentes;
    c.pontosDoPlayerAposMorte = city.pontosDoPlayerAposMorte;
    c.pontoDoReboque = city.pontoDoReboque;
    c.pontoDaMoto = city.pontoDaMoto;
    c.pivotCasa = city.pivotCasa;
    c.pivoMoto = city.pivoMoto;
    c.Mapa = city.root;
}

// The sun of a clear mid-morning, 50 degrees up in the north-east, slightly warm, with the ambient
// dimmed so lit and shaded faces differ. The day-and-night clock will turn and dim it by its name.
void AddSun(Scene& s) {
    Object* sun = s.CreateObject("Sol");
    sun->transform().SetRotation(engine::Quaternion::Euler(50.0f, 210.0f, 0.0f));
    auto* light = sun->AddComponent<engine::Light>();
    light->type = engine::Light::Type::Directional;
    light->color = {1.0f, 0.95f, 0.85f, 1.0f};
    light->intensity = 0.8f;
    s.world().System<engine::RenderSettings>().ambientIntensity = 0.75f;
}

bool HasCity(const std::string& contentDir) {
    std::error_code ec;
    return std::filesystem::is_directory(contentDir + "/city", ec);
}

}  // namespace

void RegisterScenes(engine::World& world, const std::string& contentDir) {
    world.scenes.Register(kGameSceneName, [contentDir](Scene& s) { BuildGameScene(s, contentDir); });
}

RidingRig BuildRidingRig(Scene& s, const MotoModel& model, Vector3 position, bool mounted) {
    RidingRig rig;
    Object* systems = s.CreateObject("GameSystems");
    rig.ui = systems->AddComponent<Interface>();
    systems->AddComponent<MensagemUniversal>();
    rig.hub = systems->AddComponent<ControlHub>();
    rig.reader = systems->AddComponent<keyboardControls>();
    rig.hub->stringHorizontal = std::string(InputNames::kSteerArrows);
    rig.moto = BuildMoto(s, model, position);
    rig.moto.controller->naMoto = mounted;
    rig.moto.controller->ligada = mounted;
    if (mounted) rig.riderFigure = RiderFigure::Build(s, rig.moto.root->transform(), model);
    rig.ui->componentes.moto = engine::Ref<engine::Transform>(&rig.moto.root->transform());
    return rig;
}

void BuildGameScene(Scene& scene, const std::string& contentDir, std::string* errors) {
    CityObjects city;
    const bool inCity = HasCity(contentDir);
    if (inCity) city = LoadAndBuildCity(scene, contentDir, errors);
    else BuildTestTrack(scene);
    AddSun(scene);

    Save::Motos which = Save::Motos::Fan125;
    int controlMode = 0;
    if (Save::CloudVariables* cv = Save::CloudVariables::Instance) {
        int id = cv->dadosSaves.dadosPlayer.IdDaMoto;
        if (id >= 0 && id < Save::kMotoCount) which = static_cast<Save::Motos>(id);
        controlMode = cv->dadosSaves.dadosGame.ControlesMode;
    }
    MotoModel model;
    std::string problems;
    if (!LoadMotoModel(contentDir, which, model, problems)) {
        if (errors) *errors += problems;
        return;
    }
    // Until the walking rider and mounting are built, the rider starts mounted with the engine on,
    // where the motorcycle in use is parked (facing the garage's way out), or on the test track
    // without a city.
    Vector3 start = kTestTrackStart;
    engine::Quaternion heading = engine::Quaternion::identity();
    if (const auto& park = city.pivoMoto ? city.pivoMoto : city.motoStart; inCity && park) {
        start = park->position();
        heading = engine::Quaternion::Euler(0.0f, park->eulerAngles().y, 0.0f);
    }
    RidingRig rig = BuildRidingRig(scene, model, start, true);
    rig.moto.root->transform().SetRotation(heading);
    if (inCity) WireCity(*rig.ui, city);
    InstallWorld(scene, *rig.ui, city);
    InstallZones(scene, *rig.ui, city);
    auto* switches = rig.ui->gameObject().AddComponent<ReferenciaMoto>();
    Object* hud = BuildRidingHud(scene, *rig.ui, *rig.reader, *switches);
    InstallLights(scene, rig.moto, hud, contentDir, errors);
    BuildFpsDisplay(scene, hud);
    ApplyControlMode(*rig.ui, *rig.hub, controlMode);
    if (rig.ui->comandosDaMoto.toggleChave) rig.ui->comandosDaMoto.toggleChave->SetIsOnWithoutNotify(true);
}

Object* BuildTestTrack(Scene& scene, float halfSize) {
    Object* track = scene.CreateObject("TestTrack");
    track->tag = "Asfalto";
    // A triangle grid rather than one huge box: ray casts against a convex shape this large lose
    // centimetres, and the wheels stand on ray casts.
    auto ground = std::make_shared<engine::CollisionMesh>();
    const int tiles = 20;
    const float tile = halfSize * 2.0f / tiles;
    for (int i = 0; i < tiles; ++i) {
        for (int j = 0; j < tiles; ++j) {
            const float x0 = -halfSize + i * tile, z0 = -halfSize + j * tile, x1 = x0 + tile, z1 = z0 + tile;
            const Vector3 a{x0, 0, z0}, b{x1, 0, z0}, c{x1, 0, z1}, d{x0, 0, z1};
            // Both windings, so the surface is solid from either side.
            ground->AddTriangle(a, d, c);
            ground->AddTriangle(a, c, b);
            ground->AddTriangle(a, c, d);
            ground->AddTriangle(a, b, c);
        }
    }
    track->AddComponent<engine::MeshCollider>(ground);
    auto asphalt = engine::Material::Create("asphalt", {0.22f, 0.22f, 0.24f, 1.0f});
    auto paint = engine::Material::Create("lane", {0.95f, 0.95f, 0.9f, 1.0f});
    Painted(scene, "surface", &track->transform(), {0.0f, -0.01f, 0.0f}, {halfSize * 2.0f, 0.02f, halfSize * 2.0f}, asphalt);
    // Dashes along the track's centre line, so speed shows.
    for (float z = -halfSize + 10.0f; z < halfSize; z += 20.0f) {
        Painted(scene, "dash", &track->transform(), {0.0f, 0.001f, z}, {0.15f, 0.01f, 4.0f}, paint);
    }
    return track;
}

}  // namespace quirandel::content
