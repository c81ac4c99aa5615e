#pragma once
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/UpdateOrder.h"
#include "world/GPSNearestPoint.h"
#include "world/Point.h"
#include "world/Ponto.h"
#include "world/RouteSearch.h"

namespace engine {
class Transform;
}  // namespace engine
class RouteDrawer;

// Guides the rider over the waypoint graph: snaps the rider and the destination to their nearest
// waypoints, finds a route, hands it to the route drawer, and every 0.1 s re-plans from the
// waypoint ahead or drops the one just passed. Also keeps the rider's, the motorcycle's and the
// destination's map icons. Every position it works with is in graph coordinates: a world position
// minus this object's position, so the graph holds when the world is shifted.
class GPS : public engine::SingleInstance<GPS> {
public:
    std::vector<Point> points;  // the stored graph
    std::vector<Ponto> pontos;  // the run-time graph, same order, built at start
    std::vector<Ponto*> rota;   // the current route; rota[0] is the next waypoint to reach

    engine::Ref<engine::Transform> origem;      // where routes start (follows the rider in graph coordinates)
    engine::Ref<engine::Transform> origemT;     // origem, taken when guidance is switched on
    engine::Ref<engine::Transform> destinoT;    // destination marker, in graph coordinates
    engine::Ref<engine::Transform> playerReal;  // the rider in the world
    engine::Ref<engine::Transform> playerIcone;
    engine::Ref<engine::Transform> motoIcone;
    engine::Ref<engine::Transform> destinoIcon;
    engine::Ref<RouteDrawer> routeDrawer;  // found on this object at start

    float distanciadestino = 20.0f;  // arrival radius
    float distanciadestinosqr = 400.0f;
    float tempo = 0.0f;        // seconds since the last route check
    float limiteTempo = 0.1f;  // seconds between route checks
    bool gpsAtivado = false;

    // Editing aids, not used while playing.
    float gizmoSize = 1.0f;
    bool mostrarGizmos = true;
    float alturaAutomatica = 1.0f;
    bool DirectionalGizmo = false;

    // What guidance was last switched on towards: the place's object name ("" before the first).
    std::string destinoNome;

    void Start() override;
    void Update() override;
    int UpdateOrder() const override { return UpdateOrder::kGps; }

    // Guidance towards a scene object; while guiding this re-targets.
    void LigarGPS(engine::Transform& destino);
    // Guidance towards a place by its object's name in the GPS destination lists of the registry,
    // or "moto" for the current motorcycle. False (and nothing changes) when there is no such place.
    bool LigarGPS(const std::string& lugar);
    void DesligarGPS();

    // The node nearest to `position` (ties keep the earlier); the empty node without a graph.
    Ponto* FindNearestPoint(engine::Vector3 position);
    // Searches a route and draws it. A destination that cannot be reached clears the route, so no
    // line to an earlier place is left on the map, unless the current route already ends there.
    void FindRoute(Ponto* inicio, Ponto* destino);
    static int64_t CalcularDistancia(const Ponto& a, const Ponto& b);
    static Ponto* MenorFCost(const std::vector<Ponto*>& lista);
    static std::vector<Ponto*> RetornarCaminho(Ponto* destino);
    // Draws the route when it has at least two nodes; otherwise the route line is emptied.
    void MostrarRota();

    // The route check run every limiteTempo seconds while guiding a route of two or more nodes.
    void ChecarRota();
    // The waypoint indices of the current route, in order.
    std::vector<int> RouteIndices() const;

    // Builds the run-time graph from the stored one; neighbours naming no waypoint are dropped.
    static void BuildPontos(const std::vector<Point>& points, std::vector<Ponto>& out);

private:
    engine::Vector3 OrigemPosition() const;
    engine::Vector3 DestinoPosition() const;
    engine::Vector3 IconPosition() const;
    engine::Vector3 IconForward() const;
    void UpdateIcons();
    void DrawRoute();
    void EnsureGraph();

    RouteSearch busca_;
    GPSNearestPoint maisProximo_;
    Ponto vazio_;              // the empty node returned without a graph
    engine::Vector3 destino_;  // the destination in graph coordinates, also without a marker
    bool built_ = false;
};
