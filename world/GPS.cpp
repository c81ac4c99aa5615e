/*
 * Snaps the rider and a destination to graph nodes, searches a route between them and keeps it in
 * step with the rider while guidance is on. LigarGPS converts the target to graph coordinates,
 * runs FindNearestPoint and FindRoute and turns the lines on; Update then moves the icons, tests
 * arrival and calls ChecarRota at intervals. The graph is built once, on first need, and rota, the
 * neighbour links and the search all refer to nodes inside pontos, so that vector must not be
 * resized or reordered afterwards.
 */
#include "world/GPS.h"

#include "bike/BikeController.h"
#include "engine/loop/World.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "game/Interface.h"
#include "world/LinearRouteSearch.h"
#include "world/RouteDrawer.h"

using engine::Vector3;

void GPS::BuildPontos(const std::vector<Point>& points, std::vector<Ponto>& out) {
    out.clear();
    // All nodes must exist before any link is made: Destinos stores addresses within out,
    // including nodes later in the list, and growing the vector would leave those pointers
    // dangling.
    out.resize(points.size());
    const int n = static_cast<int>(points.size());
    for (int i = 0; i < n; ++i) {
        Ponto& p = out[static_cast<size_t>(i)];
        const Point& stored = points[static_cast<size_t>(i)];
        p.posicao = stored.position;
        p.peso = stored.weight;
        p.indice = i;
        p.Destinos.reserve(stored.neighbours.size());
        // With three points, stored neighbours {1, 3, -1} leave a link to node 1 alone.
        for (int k : stored.neighbours)
            if (k >= 0 && k < n) p.Destinos.push_back(&out[static_cast<size_t>(k)]);
    }
}

// Later edits to points have no effect once built_ is set. The search and the nearest-point cells
// are both prepared from the finished pontos, so that step comes first.
void GPS::EnsureGraph() {
    if (built_) return;
    BuildPontos(points, pontos);
    busca_.UseGraph(pontos);
    maisProximo_.Build(pontos);
    built_ = true;
}

void GPS::Start() {
    if (!routeDrawer) routeDrawer = gameObject().GetComponent<RouteDrawer>();
    mostrarGizmos = false;
    // Squared once here (20 gives 400), so changing distanciadestino after Start does not move the
    // arrival radius.
    distanciadestinosqr = distanciadestino * distanciadestino;
    EnsureGraph();
}

int64_t GPS::CalcularDistancia(const Ponto& a, const Ponto& b) {
    return RouteCost::SquaredDistance(a.posicao, b.posicao);
}

Ponto* GPS::MenorFCost(const std::vector<Ponto*>& lista) { return LinearRouteSearch::MenorFCost(lista); }

std::vector<Ponto*> GPS::RetornarCaminho(Ponto* destino) {
    if (!destino) return {};
    return RouteSearch::RetornarCaminho(*destino, Instance ? Instance->pontos.size() : 1u << 20);
}

Ponto* GPS::FindNearestPoint(Vector3 position) {
    EnsureGraph();
    if (pontos.empty()) {
        // Without a graph, start and destination both resolve to this one address, which FindRoute
        // accepts as a route of a single node.
        vazio_ = Ponto{};  // a fresh node: no neighbours, at the origin
        return &vazio_;
    }
    return &pontos[static_cast<size_t>(maisProximo_.Nearest(pontos, position))];
}

void GPS::FindRoute(Ponto* inicio, Ponto* destino) {
    if (!inicio || !destino) return;
    EnsureGraph();
    // Comparing the address as well as the index rejects a node from another list that happens to
    // carry a valid index.
    auto inGraph = [this](const Ponto* p) {
        return p->indice >= 0 && static_cast<size_t>(p->indice) < pontos.size() &&
               &pontos[static_cast<size_t>(p->indice)] == p;
    };
    std::vector<Ponto*> found;
    if (inGraph(inicio) && inGraph(destino)) {
        found = busca_.FindRoute(pontos, *inicio, *destino);
    } else if (inicio == destino) {
        inicio->gCost = 0;
        inicio->origem = nullptr;
        found = {inicio};
    }
    if (found.empty()) {
        // A route that still ends at this destination stays true; any other would mislead.
        if (!rota.empty() && rota.back() == destino) return;
        // gpsAtivado is left alone, so guidance can be on with an empty route; Update then stops
        // after the icons until a search succeeds.
        rota.clear();
    } else {
        rota = std::move(found);
    }
    MostrarRota();
}

void GPS::MostrarRota() {
    if (!routeDrawer) return;
    if (rota.size() >= 2) DrawRoute();
    else routeDrawer->DesenharRota({});
}

// Unlike MostrarRota this does not check the length: when ChecarRota shortens a two-node route, a
// single position is handed over.
void GPS::DrawRoute() {
    if (!routeDrawer) return;
    std::vector<Vector3> positions;
    positions.reserve(rota.size());
    for (const Ponto* p : rota) positions.push_back(p->posicao);
    routeDrawer->DesenharRota(positions);
}

Vector3 GPS::OrigemPosition() const {
    if (origemT) return origemT->position();
    if (origem) return origem->position();
    return IconPosition();
}

Vector3 GPS::DestinoPosition() const { return destinoT ? destinoT->position() : destino_; }

Vector3 GPS::IconPosition() const {
    if (playerIcone) return playerIcone->position();
    // The rider's transform is in world space, so the graph's origin is taken off: rider at x =
    // 130 and this object at x = -100 give 230. The icon above already holds graph coordinates.
    if (playerReal) return playerReal->position() - transform().position();
    return Vector3::zero();
}

Vector3 GPS::IconForward() const {
    if (playerIcone) return playerIcone->forward();
    if (playerReal) return playerReal->forward();
    return Vector3::zero();
}

void GPS::LigarGPS(engine::Transform& destino) {
    EnsureGraph();
    origemT = origem;
    destino_ = destino.position() - transform().position();
    // The marker must move before the search, because DestinoPosition prefers it to destino_ and
    // would otherwise still give the previous place.
    if (destinoT) destinoT->SetPosition(destino_);
    destinoNome = destino.gameObject().name;
    FindRoute(FindNearestPoint(OrigemPosition()), FindNearestPoint(DestinoPosition()));
    gpsAtivado = true;
    if (routeDrawer) routeDrawer->AtivarLinhas();
}

bool GPS::LigarGPS(const std::string& lugar) {
    Interface* ui = Interface::Instance;
    if (!ui) return false;
    // Tested before the lists, so a place that is also named "moto" cannot be reached by name.
    // True means the target was found, even if no route leads there.
    if (lugar == "moto") {
        if (!ui->componentes.moto) return false;
        LigarGPS(*ui->componentes.moto);
        return true;
    }
    const Classes::DestinosGPS& d = ui->targetGPS;
    for (const auto* list : {&d.pontosDeEntregas, &d.barraquinhasDeLanches, &d.restaurantes,
                             &d.transportadoras, &d.postosDeGasolinas, &d.hospitais, &d.oficinas,
                             &d.lojasDeRoupas, &d.garagens, &d.casas, &d.ruasDoGrau}) {
        for (const auto& place : *list) {
            // Null entries are skipped, and when names repeat the first match in the order of the
            // lists wins.
            if (place && place->gameObject().name == lugar) {
                LigarGPS(*place);
                return true;
            }
        }
    }
    return false;
}

void GPS::DesligarGPS() {
    // The route and destination stay stored; just the flag and the lines change.
    gpsAtivado = false;
    if (routeDrawer) routeDrawer->DesativarLinhas();
}

void GPS::UpdateIcons() {
    const Vector3 origin = transform().position();
    if (playerIcone && playerReal) {
        playerIcone->SetPosition(playerReal->position() - origin);
        playerIcone->SetRotation(playerReal->rotation());
    }
    if (motoIcone && Interface::Instance && Interface::Instance->componentes.moto) {
        // With no BikeController the rider counts as on foot, so the motorcycle's icon is shown.
        const bool riding = BikeController::Instance && BikeController::Instance->naMoto;
        motoIcone->gameObject().SetActive(!riding);
        if (!riding) motoIcone->SetPosition(Interface::Instance->componentes.moto->position() - origin);
    }
    if (destinoIcon) {
        destinoIcon->gameObject().SetActive(gpsAtivado);
        if (gpsAtivado) destinoIcon->SetPosition(DestinoPosition());
    }
}

void GPS::Update() {
    UpdateIcons();
    if (!gpsAtivado || rota.empty()) return;
    if (routeDrawer) routeDrawer->LinhaPlayer(OrigemPosition(), rota[0]->posicao);
    tempo += world().time.deltaTime();
    // Arrival is tested once fewer than two waypoints remain, so passing close to the destination
    // earlier on a longer route does not end guidance. With the default radius, 19 away gives 361
    // < 400 and switches off; exactly 20 does not.
    if (rota.size() < 2) {
        if ((OrigemPosition() - DestinoPosition()).sqrMagnitude() < distanciadestinosqr) {
            gpsAtivado = false;
            if (routeDrawer) routeDrawer->DesativarLinhas();
        }
        return;
    }
    if (tempo >= limiteTempo) {
        // Reset to zero, dropping the excess: at 0.03 s a frame the check runs on the fourth
        // frame, at 0.12 s.
        tempo = 0.0f;
        ChecarRota();
    }
}

void GPS::ChecarRota() {
    if (rota.size() < 2) return;
    Ponto* near = FindNearestPoint(OrigemPosition());
    const Vector3 heading = IconForward();
    // The dot product of the two unit vectors is the cosine of the angle between them, so a result
    // above 0.5 means the waypoint lies within 60 degrees of the heading.
    const Vector3 toNear = near->posicao - IconPosition();
    // A heading or a direction of no length points nowhere: such a waypoint is not ahead.
    const bool ahead = heading.magnitude() > 1e-5f && toNear.magnitude() > 1e-5f &&
                       Vector3::Dot(heading.normalized(), toNear.normalized()) > 0.5f;
    if (ahead && near != rota[0]) {
        FindRoute(near, FindNearestPoint(DestinoPosition()));
        // The search may have left fewer than two nodes, so rota[1] must not be read after it.
        return;
    }
    const Vector3 icon = IconPosition();
    // The first waypoint counts as passed once the rider is nearer to the second than the first
    // is. With them at x = 0 and x = 50, a rider at x = 10 gives 1600 < 2500 and drops it; at x =
    // -5, 3025 keeps it. At most one is dropped per check.
    if ((icon - rota[1]->posicao).sqrMagnitude() < (rota[1]->posicao - rota[0]->posicao).sqrMagnitude()) {
        rota.erase(rota.begin());
        DrawRoute();
    }
}

std::vector<int> GPS::RouteIndices() const {
    std::vector<int> out;
    out.reserve(rota.size());
    for (const Ponto* p : rota) out.push_back(p->indice);
    return out;
}
