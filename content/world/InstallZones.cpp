#include "content/world/InstallZones.h"

#include "content/GameSceneSetup.h"

#include "content/city/CityBuilder.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "game/Ignore.h"
#include "game/Interface.h"
#include "world/Colisor_FimdoMundo.h"
#include "world/FloatingOrigin.h"
#include "world/GPS.h"
#include "world/OtimizacaoZonas.h"
#include "world/Zona.h"

namespace quirandel::content {

namespace {

using engine::Object;
using engine::Scene;

OtimizacaoZonas* InstallCulling(Scene& s, Interface& ui, const CityObjects& city) {
    auto* culling = s.CreateObject("OtimizacaoZonas")->AddComponent<OtimizacaoZonas>();
    culling->_player = ui.componentes.player ? ui.componentes.player : ui.componentes.moto;
    for (const CityZone& z : city.zones) {
        if (!z.root) continue;
        culling->_gameObjects.emplace_back(&z.root->gameObject());
    }
    // The set-up as a build step: zones in the city's order, with the neighbours the builder
    // already found by the same rule (within the radius plus 50), so the scene is not searched per
    // zone.
    for (const auto& o : culling->_gameObjects) culling->_zonas.emplace_back(o->AddComponent<Zona>());
    for (size_t i = 0; i < city.zones.size() && i < culling->_zonas.size(); ++i) {
        for (int n : city.zones[i].vizinhas) {
            if (n >= 0 && static_cast<size_t>(n) < culling->_zonas.size())
                culling->_zonas[i]->vizinhas.push_back(culling->_zonas[static_cast<size_t>(n)]);
        }
    }
    culling->AdicionarFilhos();
    return culling;
}

// The GPS's markers are in graph coordinates (world minus the GPS's position), not in the world.
void KeepGraphMarkers(Scene& s) {
    // While the scene is being built no Instance is published yet: the GPS is found in the scene.
    GPS* gps = s.FindObjectOfType<GPS>();
    if (!gps) return;
    for (const auto& t : {gps->playerIcone, gps->motoIcone, gps->destinoIcon, gps->destinoT}) {
        if (t && !t->parent() && !t->gameObject().GetComponent<Ignore>())
            t->gameObject().AddComponent<Ignore>();
    }
}

FloatingOrigin* InstallOrigin(Scene& s, Interface& ui) {
    Object* camera = s.FindWithTag("MainCamera");
    if (!camera && ui.componentes.moto) camera = &ui.componentes.moto->root().gameObject();
    if (!camera) return nullptr;
    ui.componentes.floatingOrigin = engine::Ref<Object>(camera);
    return camera->AddComponent<FloatingOrigin>();
}

}  // namespace

ZoneObjects InstallZones(Scene& scene, Interface& ui, const CityObjects& city) {
    ZoneObjects out;
    out.culling = InstallCulling(scene, ui, city);
    KeepGraphMarkers(scene);
    // Without a city (the test track, 2 km across) coordinates stay small without shifting.
    if (city.root) out.origin = InstallOrigin(scene, ui);
    if (city.worldEdge) out.edge = city.worldEdge->AddComponent<Colisor_FimdoMundo>();
    return out;
}

void InstallZones(GameSceneSetup& setup) {
    if (setup.ui) InstallZones(setup.scene, *setup.ui, setup.city);
}

}  // namespace quirandel::content
