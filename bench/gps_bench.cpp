// What guidance costs: one route search over the shipped city's graph and over a made-up
// 10 000-node graph, by the heap search the game uses and by the plain-list reference side by
// side; the nearest waypoint by cells and by the plain scan; one 0.1 s route check in the city and
// in the large graph; and one frame of the clock, sky and lighting.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "content/city/CityBuilder.h"
#include "content/world/InstallWorld.h"
#include "engine/loop/World.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Ref.h"
#include "save/CloudVariables.h"
#include "tests/support/RouteGraphs.h"
#include "world/DayNightController.h"
#include "world/GPS.h"
#include "world/GPSNearestPoint.h"
#include "world/LinearRouteSearch.h"
#include "world/RouteSearch.h"

namespace {

const std::vector<Point>& CityGraph() {
    static const std::vector<Point> points = quirandel::content::GpsPoints(
        quirandel::content::LoadCityData(QUIRANDEL_CONTENT_DIR, nullptr).waypoints);
    return points;
}

const std::vector<Point>& LargeGraph() {
    static const std::vector<Point> points = quirandel::testing_support::GenerateGraph({}, 99);
    return points;
}

// The large graph with every street into its middle waypoint removed: a search for it explores
// everything reachable before giving up, the worst case of both searches.
const std::vector<Point>& LargeGraphWithUnreachableMiddle() {
    static const std::vector<Point> points = [] {
        std::vector<Point> p = LargeGraph();
        const int middle = static_cast<int>(p.size() / 2);
        for (Point& q : p) std::erase(q.neighbours, middle);
        return p;
    }();
    return points;
}

std::vector<std::pair<int, int>> Pairs(size_t nodes) {
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(nodes) - 1);
    std::vector<std::pair<int, int>> pairs(256);
    for (auto& p : pairs) p = {pick(rng), pick(rng)};
    return pairs;
}

// Which 256 start and end pairs a benchmark searches: random ones, random starts towards a
// waypoint nothing leads to, or starts near one edge of the generated grid and ends near the other.
enum class Ends { kRandom, kUnreachableMiddle, kAcross };

// One search per iteration, cycling through the same 256 start and end pairs for both searches; the
// search's first pass over them (which also takes its copy of the graph) is outside the timing.
// `route_checksum` sums (position in route + 1) x waypoint index over those 256 routes, computed
// once outside the timing: equal figures mean both searches found the same routes.
template <class Search>
void RouteSearchOver(benchmark::State& state, const std::vector<Point>& points, Ends ends = Ends::kRandom) {
    std::vector<Ponto> nodes;
    GPS::BuildPontos(points, nodes);
    auto pairs = Pairs(nodes.size());
    if (ends == Ends::kUnreachableMiddle)
        for (auto& p : pairs) p.second = static_cast<int>(nodes.size() / 2);
    if (ends == Ends::kAcross) {
        // From the first tenth of the generated grid's rows to the last tenth: the long routes.
        const int tenth = static_cast<int>(nodes.size() / 10);
        for (auto& [from, to] : pairs) {
            from %= tenth;
            to = static_cast<int>(nodes.size()) - 1 - to % tenth;
        }
    }
    Search search;
    double checksum = 0.0, waypoints = 0.0;
    for (const auto& [from, to] : pairs) {
        auto route =
            search.FindRoute(nodes, nodes[static_cast<size_t>(from)], nodes[static_cast<size_t>(to)]);
        for (size_t k = 0; k < route.size(); ++k)
            checksum += static_cast<double>((k + 1) * static_cast<size_t>(route[k]->indice));
        waypoints += static_cast<double>(route.size());
    }
    size_t i = 0;
    for (auto _ : state) {
        const auto [from, to] = pairs[i++ % pairs.size()];
        auto route =
            search.FindRoute(nodes, nodes[static_cast<size_t>(from)], nodes[static_cast<size_t>(to)]);
        benchmark::DoNotOptimize(route.data());
    }
    state.counters["route_checksum"] = checksum;
    state.counters["waypoints_per_route"] = waypoints / static_cast<double>(pairs.size());
}

void CityRouteHeap(benchmark::State& s) { RouteSearchOver<RouteSearch>(s, CityGraph()); }
void CityRouteLinearReference(benchmark::State& s) { RouteSearchOver<LinearRouteSearch>(s, CityGraph()); }
void LargeGraphRouteHeap(benchmark::State& s) { RouteSearchOver<RouteSearch>(s, LargeGraph()); }
void LargeGraphRouteLinearReference(benchmark::State& s) {
    RouteSearchOver<LinearRouteSearch>(s, LargeGraph());
}
void UnreachableRouteHeap(benchmark::State& s) {
    RouteSearchOver<RouteSearch>(s, LargeGraphWithUnreachableMiddle(), Ends::kUnreachableMiddle);
}
void UnreachableRouteLinearReference(benchmark::State& s) {
    RouteSearchOver<LinearRouteSearch>(s, LargeGraphWithUnreachableMiddle(), Ends::kUnreachableMiddle);
}
void LargeGraphRouteAcrossHeap(benchmark::State& s) {
    RouteSearchOver<RouteSearch>(s, LargeGraph(), Ends::kAcross);
}
void LargeGraphRouteAcrossLinearReference(benchmark::State& s) {
    RouteSearchOver<LinearRouteSearch>(s, LargeGraph(), Ends::kAcross);
}
BENCHMARK(CityRouteHeap)->Unit(benchmark::kMicrosecond);
BENCHMARK(CityRouteLinearReference)->Unit(benchmark::kMicrosecond);
BENCHMARK(LargeGraphRouteHeap)->Unit(benchmark::kMicrosecond);
BENCHMARK(LargeGraphRouteLinearReference)->Unit(benchmark::kMicrosecond);
BENCHMARK(LargeGraphRouteAcrossHeap)->Unit(benchmark::kMicrosecond);
BENCHMARK(LargeGraphRouteAcrossLinearReference)->Unit(benchmark::kMicrosecond);
BENCHMARK(UnreachableRouteHeap)->Unit(benchmark::kMicrosecond);
BENCHMARK(UnreachableRouteLinearReference)->Unit(benchmark::kMicrosecond)->Iterations(3);

// The nearest waypoint to 256 random positions in and around the graph, cycled, by the grid of
// cells the GPS uses and by the plain scan side by side; `nearest_checksum` (the sum of the answers,
// computed outside the timing) is equal when both give the same waypoints.
template <bool Cells>
void NearestWaypoint(benchmark::State& state, const std::vector<Point>& points) {
    std::vector<Ponto> nodes;
    GPS::BuildPontos(points, nodes);
    GPSNearestPoint grid;
    grid.Build(nodes);
    float lo = 0.0f, hi = 0.0f;
    for (const Ponto& p : nodes) {
        lo = std::min({lo, p.posicao.x, p.posicao.z});
        hi = std::max({hi, p.posicao.x, p.posicao.z});
    }
    std::mt19937_64 rng(9);
    std::uniform_real_distribution<float> coord(lo - 50.0f, hi + 50.0f);
    std::vector<engine::Vector3> at(256);
    for (auto& q : at) q = {coord(rng), 0.0f, coord(rng)};
    auto nearest = [&](engine::Vector3 q) {
        return Cells ? grid.Nearest(nodes, q) : GPSNearestPoint::Scan(nodes, q);
    };
    double checksum = 0.0;
    for (const auto& q : at) checksum += nearest(q);
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(nearest(at[i++ % at.size()]));
    state.counters["nearest_checksum"] = checksum;
}
void CityNearestCells(benchmark::State& s) { NearestWaypoint<true>(s, CityGraph()); }
void CityNearestScan(benchmark::State& s) { NearestWaypoint<false>(s, CityGraph()); }
void LargeGraphNearestCells(benchmark::State& s) { NearestWaypoint<true>(s, LargeGraph()); }
void LargeGraphNearestScan(benchmark::State& s) { NearestWaypoint<false>(s, LargeGraph()); }
BENCHMARK(CityNearestCells)->Unit(benchmark::kNanosecond);
BENCHMARK(CityNearestScan)->Unit(benchmark::kNanosecond);
BENCHMARK(LargeGraphNearestCells)->Unit(benchmark::kNanosecond);
BENCHMARK(LargeGraphNearestScan)->Unit(benchmark::kNanosecond);

// What the GPS does once when it starts, on the large graph: the run-time nodes, the route search's
// compact copy and the nearest-waypoint cells.
void LargeGraphSetUp(benchmark::State& state) {
    std::vector<Ponto> nodes;
    RouteSearch search;
    GPSNearestPoint grid;
    for (auto _ : state) {
        GPS::BuildPontos(LargeGraph(), nodes);
        search.UseGraph(nodes);
        grid.Build(nodes);
        benchmark::DoNotOptimize(nodes.data());
    }
}
BENCHMARK(LargeGraphSetUp)->Unit(benchmark::kMicrosecond);

// The 0.1 s check while guiding across a graph: the nearest waypoint and the passed-waypoint test
// (steady), or that plus a new route from the waypoint ahead (replanning, every check).
void RouteCheckOver(benchmark::State& state, const std::vector<Point>& points) {
    const bool replan = state.range(0) != 0;
    engine::World world;
    GPS* gps = nullptr;
    engine::Transform* icon = nullptr;
    world.BuildScene("gps", [&](engine::Scene& s) {
        gps = s.CreateObject("GPS")->AddComponent<GPS>();
        gps->points = points;
        icon = &s.CreateObject("IconePlayer")->transform();
        gps->playerIcone = icon;
        gps->origem = icon;
    });
    world.Frame(0.0f);
    engine::Object* target = world.CreateObject("Destino");
    const auto& nodes = gps->pontos;
    target->transform().SetPosition(nodes.back().posicao);
    icon->SetPosition(nodes.front().posicao);
    gps->LigarGPS(target->transform());
    size_t i = 0;
    for (auto _ : state) {
        if (replan) {
            // Stand just short of a waypoint, facing it: it lies ahead and is never the route's first.
            const Ponto& p = nodes[(i++ * 37) % nodes.size()];
            icon->SetPosition(p.posicao - engine::Vector3{0.5f, 0.0f, 0.0f});
            icon->SetRotation(engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
            if (!gps->rota.empty()) gps->rota.front() = &gps->pontos.back();
        }
        if (gps->rota.size() < 2) gps->LigarGPS(target->transform());
        gps->ChecarRota();
    }
}
void RouteCheck(benchmark::State& s) { RouteCheckOver(s, CityGraph()); }
void RouteCheckLargeGraph(benchmark::State& s) { RouteCheckOver(s, LargeGraph()); }
BENCHMARK(RouteCheck)->Arg(0)->Arg(1)->ArgNames({"replan"})->Unit(benchmark::kMicrosecond);
BENCHMARK(RouteCheckLargeGraph)->Arg(0)->Arg(1)->ArgNames({"replan"})->Unit(benchmark::kMicrosecond);

// One frame of the clock and sky with a sun, two cloud domes, two star domes and the street lamps
// (a 60 Hz frame has 16.7 ms).
void SkyAndLighting(benchmark::State& state) {
    engine::World world;
    DayNightController* clock = nullptr;
    world.BuildScene("ceu", [&](engine::Scene& s) {
        s.CreateObject("DATA")->AddComponent<Save::CloudVariables>();
        clock = s.CreateObject("Ceu")->AddComponent<DayNightController>();
        clock->sunLight = s.CreateObject("Sol")->AddComponent<engine::Light>();
        for (int i = 0; i < 2; ++i) {
            clock->cloudSpheres.push_back(&s.CreateObject("Nuvens")->transform());
            engine::Object* stars = s.CreateObject("Estrelas");
            auto* r = stars->AddComponent<engine::MeshRenderer>();
            r->SetSharedMaterial(engine::Material::Create("estrelas"));
            clock->starSpheres.push_back(&stars->transform());
        }
        clock->streetLights = engine::Material::Create("Luminarias");
    });
    world.Frame(0.0f);
    Save::DadosGame& game = Save::CloudVariables::Instance->dadosSaves.dadosGame;
    game.HoraAtual = 20.0f;
    clock->daySpeedMultiplier = 0.5f;  // a whole day every 48 s of frames: day, dusk and night all run
    for (auto _ : state) clock->Step(game, 1.0f / 60.0f);
}
BENCHMARK(SkyAndLighting)->Unit(benchmark::kNanosecond);

}  // namespace
