/*
 * Sets up navigation and the day and night clock in a scene that already has its city and
 * registry. InstallWorld first builds the GPS from the city's waypoints, then the clock, which
 * takes over the scene's sun and the street lamps. The GPS object lies at the city root's origin,
 * and the map markers hold positions relative to it. The hour comes from the save record when one
 * exists and sets the first state of sun, ambient light and lamps.
 */
#include "content/world/WorldInstaller.h"

#include <cmath>

#include "content/city/CityBuilder.h"
#include "engine/loop/World.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Object.h"
#include "engine/scene/RefImpl.h"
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

// Markers are created without a parent, so their world position can hold graph coordinates
// directly.
Transform* Marker(Scene& s, const char* name) {
    Object* o = s.CreateObject(name);
    o->layer = RouteDrawer::kLayer;
    return &o->transform();
}

GPS* InstallGps(Scene& s, Interface& ui, const CityObjects& city) {
    Object* o = s.CreateObject("GPS", city.root ? city.root.get() : nullptr);
    // A zero local position makes the city root's origin the origin of the graph too.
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
    // Turns a world position into graph coordinates: with the GPS at (100, 0, 0), a rider at (130,
    // 0, 20) puts the icon at (30, 0, 20). Without a rider or motorcycle the icon stays where it
    // was created.
    if (gps->playerReal) gps->playerIcone->SetPosition(gps->playerReal->position() - o->transform().position());
    return gps;
}

// Puts the scene's sun under a pivot holding its bearing, so the clock turns it about its own
// right axis across the sky, and starts the light at the saved hour's level.
void AttachSun(Scene& s, DayNightController& clock, float hora) {
    Object* sun = s.Find("Sol");
    auto* light = sun ? sun->GetComponent<engine::Light>() : nullptr;
    // Without a sun the clock gets no light, and the ambient level is left as it was.
    if (!light) return;
    Object* pivot = s.CreateObject("SolPivo");
    // The bearing has to be read before the sun's own angles are overwritten below. Only the yaw
    // goes to the pivot; the hour supplies the pitch.
    pivot->transform().SetEulerAngles({0.0f, sun->transform().eulerAngles().y, 0.0f});
    sun->transform().SetParent(&pivot->transform(), false);
    sun->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    // A day of 24 hours makes one full turn, 15 degrees an hour: hour 6 gives -180, and hour 12
    // gives -270, the same as 90.
    sun->transform().SetLocalEulerAngles({-(hora * 15.0f + 90.0f), 0.0f, 0.0f});
    clock.sunLight = light;
    const bool night = DayNightController::IsNight(hora);
    light->intensity = night ? 0.2f : 1.0f;
    s.world().System<engine::RenderSettings>().ambientIntensity = night ? 0.8f : 1.0f;
}

DayNightController* InstallClock(Scene& s, const CityObjects& city) {
    Object* o = s.CreateObject("Ceu");
    auto* clock = o->AddComponent<DayNightController>();
    clock->streetLights = city.streetLights;
    const float hora = Save::CloudVariables::Instance ? Save::CloudVariables::Instance->dadosSaves.dadosGame.HoraAtual
                                                      : Save::DadosGame{}.HoraAtual;
    // A NaN or infinite hour would spread into the sun's rotation, so the sun starts at six
    // instead.
    AttachSun(s, *clock, std::isfinite(hora) ? hora : 6.0f);
    if (city.streetLights) city.streetLights->emissionEnabled = DayNightController::IsNight(hora);
    return clock;
}

}  // namespace

std::vector<::Point> GpsPoints(const std::vector<Point>& waypoints) {
    std::vector<::Point> points;
    points.reserve(waypoints.size());
    // The braces fill ::Point by position, so this order must follow its field order. The
    // waypoints keep their sequence.
    for (const Point& p : waypoints) points.push_back({p.origin, p.neighbours, p.position, p.weight});
    return points;
}

WorldObjects InstallWorld(Scene& scene, Interface& ui, const CityObjects& city) {
    WorldObjects out;
    out.gps = InstallGps(scene, ui, city);
    out.clock = InstallClock(scene, city);
    return out;
}

}  // namespace quirandel::content
