#include "content/world/InstallWorld.h"

#include "content/GameSceneSetup.h"

#include <cmath>

#include "content/city/CityBuilder.h"
#include "engine/loop/World.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "game/Interface.h"
#include "save/CloudVariables.h"
#include "world/DayNightController.h"
#include "world/GPS.h"
#include "world/RouteDrawer.h"

namespace quirandel::content {

namespace {

using engine::Object;
using engine::Scene;
using engine::Transform;

Transform* Marker(Scene& s, const char* name) {
    Object* o = s.CreateObject(name);
    o->layer = RouteDrawer::kLayer;
    return &o->transform();
}

GPS* InstallGps(Scene& s, Interface& ui, const CityObjects& city) {
    Object* o = s.CreateObject("GPS", city.root ? city.root.get() : nullptr);
    o->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    auto* drawer = o->AddComponent<RouteDrawer>();
    drawer->materialLinha = engine::Material::Create("RotaGPS", {0.15f, 0.55f, 1.0f, 1.0f});
    auto* gps = o->AddComponent<GPS>();
    gps->points = GpsPoints(city.waypoints);
    gps->routeDrawer = drawer;
    gps->playerIcone = Marker(s, "IconePlayer");
    gps->motoIcone = Marker(s, "IconeMoto");
    gps->destinoIcon = Marker(s, "IconeDestino");
    gps->destinoT = Marker(s, "DestinoGPS");
    // Routes start where the rider's icon is: the rider in graph coordinates.
    gps->origem = gps->playerIcone;
    // Until the walking rider exists the rider is the one on the motorcycle.
    gps->playerReal = ui.componentes.player ? ui.componentes.player : ui.componentes.moto;
    if (gps->playerReal)
        gps->playerIcone->SetPosition(gps->playerReal->position() - o->transform().position());
    return gps;
}

// Puts the scene's sun under a pivot holding its bearing, so the clock turns it about its own
// right axis across the sky. With a save record the sun starts at the saved hour; without one the
// clock stands still and the scene's sun stays as it was placed.
void AttachSun(Scene& s, DayNightController& clock, const Save::DadosGame* saved) {
    Object* sun = s.Find("Sol");
    auto* light = sun ? sun->GetComponent<engine::Light>() : nullptr;
    if (!light) return;
    Object* pivot = s.CreateObject("SolPivo");
    pivot->transform().SetEulerAngles({0.0f, sun->transform().eulerAngles().y, 0.0f});
    sun->transform().SetParent(&pivot->transform(), true);
    if (saved && std::isfinite(saved->HoraAtual))
        sun->transform().SetLocalEulerAngles({-(saved->HoraAtual * 15.0f + 90.0f), 0.0f, 0.0f});
    clock.sunLight = light;
}

DayNightController* InstallClock(Scene& s, const CityObjects& city) {
    Object* o = s.CreateObject("Ceu");
    auto* clock = o->AddComponent<DayNightController>();
    clock->streetLights = city.streetLights;
    clock->streetLamps = city.streetLamps;
    const Save::DadosGame* saved =
        Save::CloudVariables::Instance ? &Save::CloudVariables::Instance->dadosSaves.dadosGame : nullptr;
    AttachSun(s, *clock, saved);
    if (saved && city.streetLights)
        city.streetLights->emissionEnabled = DayNightController::IsNight(saved->HoraAtual);
    return clock;
}

}  // namespace

std::vector<::Point> GpsPoints(const std::vector<Point>& waypoints) {
    std::vector<::Point> points;
    points.reserve(waypoints.size());
    for (const Point& p : waypoints) points.push_back({p.origin, p.neighbours, p.position, p.weight});
    return points;
}

WorldObjects InstallWorld(Scene& scene, Interface& ui, const CityObjects& city) {
    WorldObjects out;
    out.gps = InstallGps(scene, ui, city);
    out.clock = InstallClock(scene, city);
    return out;
}

WorldObjects InstallWorld(GameSceneSetup& setup) {
    if (!setup.ui) return {};
    return InstallWorld(setup.scene, *setup.ui, setup.city);
}

}  // namespace quirandel::content
