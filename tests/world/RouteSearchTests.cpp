#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "content/city/CityBuilder.h"
#include "content/world/InstallWorld.h"
#include "tests/support/RouteGraphs.h"
#include "world/GPS.h"
#include "world/LinearRouteSearch.h"
#include "world/RouteSearch.h"

using engine::Vector3;
using quirandel::testing_support::GenerateGraph;
using quirandel::testing_support::GraphShape;

namespace {

// One waypoint of a hand-made graph: position (x, z) on the ground, neighbours, weight.
struct Node {
    float x, z;
    std::vector<int> neighbours;
    int weight = 0;
};

std::vector<Point> Graph(const std::vector<Node>& nodes) {
    std::vector<Point> points;
    for (const Node& n : nodes) points.push_back({0, n.neighbours, {n.x, 0.0f, n.z}, n.weight});
    return points;
}

std::vector<int> Indices(const std::vector<Ponto*>& route) {
    std::vector<int> out;
    for (const Ponto* p : route) out.push_back(p->indice);
    return out;
}

// Both searches on their own copy of one graph.
struct BothSearches {
    explicit BothSearches(const std::vector<Point>& points) {
        GPS::BuildPontos(points, fastNodes);
        GPS::BuildPontos(points, referenceNodes);
    }
    std::vector<int> Fast(int from, int to) {
        const std::vector<Ponto*> route = fast.FindRoute(fastNodes, fastNodes[static_cast<size_t>(from)],
                                                         fastNodes[static_cast<size_t>(to)]);
        // The links the search leaves in the nodes lead back along the same route.
        if (!route.empty()) {
            EXPECT_EQ(RouteSearch::RetornarCaminho(*route.back(), fastNodes.size()), route);
        }
        return Indices(route);
    }
    std::vector<int> Reference(int from, int to) {
        return Indices(reference.FindRoute(referenceNodes, referenceNodes[static_cast<size_t>(from)],
                                           referenceNodes[static_cast<size_t>(to)]));
    }
    std::vector<Ponto> fastNodes, referenceNodes;
    RouteSearch fast;
    LinearRouteSearch reference;
};

struct RouteCase {
    const char* name;
    std::vector<Node> graph;
    int from, to;
    std::vector<int> route;
};

// Each graph shows one rule of the search; both searches must give the route the rules choose.
const std::vector<RouteCase>& RouteCases() {
    static const std::vector<RouteCase> cases = {
        {"a straight street", {{0, 0, {1}}, {10, 0, {0, 2}}, {20, 0, {1}}}, 0, 2, {0, 1, 2}},
        {"the same start and destination", {{0, 0, {1}}, {10, 0, {0}}}, 1, 1, {1}},
        // 0 -> 3 goes either over 1 (heavy) or over 2 (a little longer): the weight steers it away.
        {"a heavy waypoint avoided for a way round",
         {{0, 0, {1, 2}}, {10, 0, {3}, 5000}, {10, 3, {3}}, {20, 0, {}}},
         0,
         3,
         {0, 2, 3}},
        // Without a way round the heavy waypoint is still used.
        {"a heavy waypoint used when it is the only way",
         {{0, 0, {1}}, {10, 0, {2}, 5000}, {20, 0, {}}},
         0,
         2,
         {0, 1, 2}},
        // The one-way street 1 -> 0 cannot be taken from 0, so the route goes round by 2.
        {"a one-way street only travelled its way",
         {{0, 0, {2}}, {10, 0, {0}}, {0, 10, {3}}, {10, 10, {1}}},
         0,
         1,
         {0, 2, 3, 1}},
        {"a one-way street travelled its way",
         {{0, 0, {2}}, {10, 0, {0}}, {0, 10, {3}}, {10, 10, {1}}},
         1,
         0,
         {1, 0}},
        // 1 and 2 mirror each other about the line to 3: equal fCost, and 1 joined the open list
        // first (listed first by 0), so it is expanded first and the route runs through it.
        {"equal costs expand the node that joined first",
         {{0, 0, {1, 2}}, {5, 5, {3}}, {5, -5, {3}}, {10, 0, {}}},
         0,
         3,
         {0, 1, 3}},
        {"equal costs expand the node that joined first, other order",
         {{0, 0, {2, 1}}, {5, 5, {3}}, {5, -5, {3}}, {10, 0, {}}},
         0,
         3,
         {0, 2, 3}},
        // Squared distances of 60 000 units overflow 32 bits (3.6e9): summed in 64 bits the short
        // way over 1 still wins over the detour by 2.
        {"distances beyond 46 000 units",
         {{0, 0, {1, 2}}, {60000, 0, {3}}, {60000, 60000, {3}}, {120000, 0, {}}},
         0,
         3,
         {0, 1, 3}},
        // A weight near the int limit added to costs wraps negative in 32 bits and would make the
        // heavy waypoint the most preferred.
        {"a weight near the int limit does not wrap",
         {{0, 0, {1, 2}}, {10, 0, {3}, INT_MAX}, {10, 50, {3}}, {20, 0, {}}},
         0,
         3,
         {0, 2, 3}},
        {"no directed path", {{0, 0, {1}}, {10, 0, {}}, {20, 0, {1}}}, 0, 2, {}},
    };
    return cases;
}

}  // namespace

TEST(RouteSearch, bothSearchesFollowTheRulesOnSmallGraphs) {
    for (const RouteCase& c : RouteCases()) {
        SCOPED_TRACE(c.name);
        BothSearches s(Graph(c.graph));
        EXPECT_EQ(s.Reference(c.from, c.to), c.route);
        EXPECT_EQ(s.Fast(c.from, c.to), c.route);
    }
}

TEST(RouteSearch, theReferenceStopsExpandingAtTheDestination) {
    // 0 -> 1 (destination) -> 2: nothing past the destination is expanded or reached.
    BothSearches s(Graph({{0, 0, {1}}, {10, 0, {2}}, {20, 0, {}}}));
    EXPECT_EQ(s.Reference(0, 1), (std::vector<int>{0, 1}));
    EXPECT_EQ(s.reference.listaFechada.size(), 1u);
    EXPECT_EQ(s.referenceNodes[2].origem, nullptr);
    EXPECT_EQ(s.referenceNodes[2].gCost, RouteCost::kMax);
}

TEST(RouteSearch, aWeightOrdersTheSearchButNeverAddsToThePathCost) {
    BothSearches s(Graph({{0, 0, {1}}, {10, 0, {2}, 100000}, {20, 0, {}}}));
    ASSERT_EQ(s.Reference(0, 2), (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(s.Fast(0, 2), (std::vector<int>{0, 1, 2}));
    for (const auto* nodes : {&s.referenceNodes, &s.fastNodes}) {
        EXPECT_EQ((*nodes)[1].gCost, 100);  // 10 squared
        EXPECT_EQ((*nodes)[2].gCost, 200);
        EXPECT_EQ((*nodes)[1].fCost(), 100 + 100 + 100000);
    }
}

TEST(RouteSearch, menorFCostKeepsTheFirstOfEqualCosts) {
    Ponto a, b, c;
    a.gCost = 5;
    b.gCost = 3;
    c.gCost = 3;
    EXPECT_EQ(LinearRouteSearch::MenorFCost({&a, &b, &c}), &b);
    EXPECT_EQ(LinearRouteSearch::MenorFCost({&a, &c, &b}), &c);
    EXPECT_EQ(LinearRouteSearch::MenorFCost({}), nullptr);
}

TEST(RouteSearch, costSumsSaturateInsteadOfWrapping) {
    EXPECT_EQ(RouteCost::Add(RouteCost::kMax, 1), RouteCost::kMax);
    EXPECT_EQ(RouteCost::Add(RouteCost::kMin, -1), RouteCost::kMin);
    EXPECT_EQ(RouteCost::SquaredDistance({0, 0, 0}, {3e19f, 0, 0}), RouteCost::kMax);
    EXPECT_EQ(RouteCost::SquaredDistance({0, 0, 0}, {60000, 0, 0}), 3600000000LL);
    EXPECT_EQ(RouteCost::SquaredDistance({0, 0, 0}, {1.9f, 0, 0}), 3);  // truncated, not rounded
}

namespace {

// Compares both searches on `pairs` random start and end pairs; returns how many had a route.
int CompareOnRandomPairs(const std::vector<Point>& points, int pairs, uint64_t seed) {
    BothSearches s(points);
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(points.size()) - 1);
    int found = 0;
    for (int i = 0; i < pairs; ++i) {
        const int from = pick(rng), to = pick(rng);
        const std::vector<int> expected = s.Reference(from, to);
        const std::vector<int> got = s.Fast(from, to);
        if (got != expected) {
            ADD_FAILURE() << "route " << from << " -> " << to << " differs: " << got.size()
                          << " waypoints against " << expected.size() << " by the plain-list rules";
            return found;
        }
        found += !expected.empty();
    }
    return found;
}

}  // namespace

TEST(RouteSearch, theHeapSearchMatchesThePlainListsOnTheShippedCity) {
    quirandel::content::ContentProblems problems;
    auto data = quirandel::content::LoadCityData(QUIRANDEL_CONTENT_DIR, &problems);
    ASSERT_GT(data.waypoints.size(), 100u);
    const int found = CompareOnRandomPairs(quirandel::content::GpsPoints(data.waypoints), 3000, 17);
    EXPECT_GT(found, 2500);  // the city is connected: nearly every pair has a route
}

TEST(RouteSearch, theHeapSearchMatchesThePlainListsOnLargeGeneratedGraphs) {
    struct Shape {
        const char* name;
        GraphShape shape;
    };
    GraphShape jittered;
    GraphShape ties;  // whole-number grid, no weights: equal costs everywhere
    ties.jitter = 0.0f;
    ties.weighted = 0.0f;
    ties.spacing = 10.0f;
    GraphShape oneWayMaze = jittered;
    oneWayMaze.oneWay = 0.6f;
    oneWayMaze.weighted = 0.2f;
    for (const Shape& s : {Shape{"weighted with one-way streets", jittered}, Shape{"many equal costs", ties},
                           Shape{"mostly one-way and heavily weighted", oneWayMaze}}) {
        SCOPED_TRACE(s.name);
        const int found = CompareOnRandomPairs(GenerateGraph(s.shape, 99), 3000, 5);
        EXPECT_GT(found, 0);
    }
}

TEST(RouteSearch, oneSearchFollowsTheGraphItIsGiven) {
    // Two graphs of the same size searched in turn by one search, then one of them changed in place.
    GraphShape shape;
    shape.nodes = 400;
    const std::vector<Point> a = GenerateGraph(shape, 1), b = GenerateGraph(shape, 2);
    std::vector<Ponto> nodesA, nodesB, reference;
    GPS::BuildPontos(a, nodesA);
    GPS::BuildPontos(b, nodesB);
    RouteSearch fast;
    LinearRouteSearch linear;
    auto expectSame = [&](std::vector<Ponto>& nodes, const std::vector<Point>& points, int from, int to) {
        GPS::BuildPontos(points, reference);
        EXPECT_EQ(
            Indices(fast.FindRoute(nodes, nodes[static_cast<size_t>(from)], nodes[static_cast<size_t>(to)])),
            Indices(linear.FindRoute(reference, reference[static_cast<size_t>(from)],
                                     reference[static_cast<size_t>(to)])));
    };
    for (int i = 0; i < 20; ++i) {
        expectSame(nodesA, a, i, 399 - i);
        expectSame(nodesB, b, i, 399 - i);
    }
    // Cut every street into waypoint 210 and move waypoint 200 far away; the search is told.
    std::vector<Point> changed = b;
    for (Point& p : changed) std::erase(p.neighbours, 210);
    changed[200].position = {5000.0f, 0.0f, 5000.0f};
    GPS::BuildPontos(changed, nodesB);
    fast.UseGraph(nodesB);
    for (int i = 0; i < 20; ++i) {
        expectSame(nodesB, changed, i, 399 - i);
        expectSame(nodesB, changed, i, 210);
    }
}

TEST(RouteSearch, aNodeFromAnotherGraphHasNoRoute) {
    std::vector<Ponto> nodes, other;
    GPS::BuildPontos(Graph({{0, 0, {1}}, {10, 0, {0}}}), nodes);
    GPS::BuildPontos(Graph({{0, 0, {1}}, {10, 0, {0}}}), other);
    RouteSearch fast;
    EXPECT_TRUE(fast.FindRoute(nodes, nodes[0], other[1]).empty());
    EXPECT_TRUE(fast.FindRoute(nodes, other[0], nodes[1]).empty());
    EXPECT_EQ(Indices(fast.FindRoute(nodes, nodes[0], nodes[1])), (std::vector<int>{0, 1}));
}
