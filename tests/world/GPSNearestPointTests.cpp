/*
 * Checks that the grid search for the nearest waypoint returns the same index as a plain scan over
 * the waypoints, ties included. Points become nodes through GPS::BuildPontos, the grid is built
 * from those nodes, and both searches then get the same node list and position. Nearest takes the
 * list again at each call, so it must be the one Build was given. One test uses small cases with
 * hand-written answers, the other thousands of seeded queries on large graphs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "content/city/CityBuilder.h"
#include "content/world/InstallWorld.h"
#include "tests/support/RouteGraphs.h"
#include "world/GPS.h"
#include "world/GPSNearestPoint.h"

using engine::Vector3;
using quirandel::testing_support::GenerateGraph;
using quirandel::testing_support::GraphShape;

namespace {

std::vector<Ponto> Nodes(const std::vector<Vector3>& positions) {
    std::vector<Point> points;
    for (Vector3 p : positions) points.push_back({0, {}, p, 0});
    std::vector<Ponto> nodes;
    GPS::BuildPontos(points, nodes);
    return nodes;
}

// The expected index is the position in `nodes`, so reordering a case's waypoints changes its
// answer: with two at equal distance, the lower index must win.
struct NearestCase {
    const char* name;
    std::vector<Vector3> nodes;
    Vector3 at;
    int nearest;
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

}  // namespace

TEST(GPSNearestPoint, answersAsTheScanOnTheCasesThatMatter) {
    // In the cross-cell tie, waypoints 4 and 5 both lie at squared distance 18, so 4 wins. In the
    // last case waypoint 2 is 2.5e19 away, whose square, 6.25e38, exceeds the float range, while
    // waypoint 1 at 5e18 still gives a finite 2.5e37.
    const std::vector<NearestCase> cases = {
        {"halfway between two waypoints: the earlier", {{10, 0, 0}, {0, 0, 0}, {5, 0, 8}}, {5, 0, 0}, 0},
        {"halfway, listed the other way round", {{0, 0, 0}, {10, 0, 0}, {5, 0, 8}}, {5, 0, 0}, 0},
        {"a tie across cells with a later waypoint in the position's own cell",
         {{-100, 0, 0}, {100, 0, 0}, {0, 0, 100}, {0, 0, -100}, {3, 0, 3}, {-3, 0, -3}, {200, 0, 200}},
         {0, 0, 0},
         4},
        {"waypoints at the same place: the first",
         {{0, 0, 0}, {7, 0, 7}, {7, 0, 7}, {50, 0, 50}},
         {8, 0, 8},
         1},
        {"far outside the graph", {{0, 0, 0}, {10, 0, 0}, {0, 0, 10}, {10, 0, 10}}, {1000, 0, -5000}, 1},
        {"waypoints in a line", {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}}, {24, 0, 50}, 2},
        {"height counts: the same spot on the ground, a floor apart",
         {{0, 6, 0}, {0, 0, 0}, {40, 0, 40}},
         {0, 1, 0},
         1},
        {"a single waypoint", {{3, 4, 5}}, {-100, 0, 100}, 0},
        {"a position that is not a number keeps the first", {{5, 0, 5}, {0, 0, 0}}, {kNaN, 0, 0}, 0},
        {"a first waypoint that is not a number wins every scan", {{kNaN, 0, 0}, {0, 0, 0}}, {0, 0, 0}, 0},
        {"a later waypoint that is not a number is never nearest",
         {{9, 0, 0}, {kNaN, 0, 0}, {0, 0, 0}},
         {0, 0, 0},
         2},
        {"coordinates too large for squared distances",
         {{0, 0, 0}, {1e19f, 0, 0}, {-1e19f, 0, 0}},
         {1.5e19f, 0, 0},
         1},
    };
    // Both searches are held to the written answer, since comparing them only with each other
    // would miss a mistake they share.
    for (const NearestCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Ponto> nodes = Nodes(c.nodes);
        GPSNearestPoint grid;
        grid.Build(nodes);
        EXPECT_EQ(GPSNearestPoint::Scan(nodes, c.at), c.nearest);
        EXPECT_EQ(grid.Nearest(nodes, c.at), c.nearest);
    }
    // With no waypoints there is no index to give, and -1 says so.
    GPSNearestPoint empty;
    empty.Build({});
    EXPECT_EQ(empty.Nearest({}, {0, 0, 0}), -1);
}

namespace {

// Positions that make ties likely and test the cells' edges: waypoints themselves, points halfway
// between two waypoints, whole-number points, and points anywhere in and around the graph.
void ExpectSameAsTheScan(const std::vector<Point>& points, int queries, uint64_t seed) {
    std::vector<Ponto> nodes;
    GPS::BuildPontos(points, nodes);
    GPSNearestPoint grid;
    grid.Build(nodes);
    // Starting from 0 keeps the origin in the range, and x and z share one range. The ten-unit
    // grid spans 0 to 990, so its margin is 208 and queries run from -208 to 1198.
    float lo = 0, hi = 0;
    for (const Ponto& p : nodes) {
        lo = std::min({lo, p.posicao.x, p.posicao.z});
        hi = std::max({hi, p.posicao.x, p.posicao.z});
    }
    const float margin = (hi - lo) * 0.2f + 10.0f;
    std::mt19937_64 rng(seed);
    // Needs at least one node, as size() - 1 would wrap around on an empty list.
    std::uniform_int_distribution<size_t> node(0, nodes.size() - 1);
    std::uniform_real_distribution<float> coord(lo - margin, hi + margin);
    for (int i = 0; i < queries; ++i) {
        const Vector3 a = nodes[node(rng)].posicao, b = nodes[node(rng)].posicao;
        Vector3 at;
        // Each kind gets a quarter of the queries. The last one scales its height to a hundredth
        // of the range, so positions stay near the ground but rarely on it.
        switch (i % 4) {
            case 0: at = a; break;
            case 1: at = (a + b) * 0.5f; break;
            case 2: at = {std::round(coord(rng)), 0.0f, std::round(coord(rng))}; break;
            default: at = {coord(rng), coord(rng) * 0.01f, coord(rng)}; break;
        }
        const int expected = GPSNearestPoint::Scan(nodes, at);
        const int got = grid.Nearest(nodes, at);
        // Stops at the first mismatch to avoid thousands of alike failures; the caller still goes
        // on to its next graph.
        if (got != expected) {
            ADD_FAILURE() << "nearest to (" << at.x << ", " << at.y << ", " << at.z << "): " << got
                          << " by the cells, " << expected << " by the scan";
            return;
        }
    }
}

}  // namespace

TEST(GPSNearestPoint, answersAsTheScanOnTheShippedCityAndGeneratedGraphs) {
    {
        SCOPED_TRACE("the shipped city");
        auto data = quirandel::content::LoadCityData(QUIRANDEL_CONTENT_DIR, nullptr);
        ExpectSameAsTheScan(quirandel::content::GpsPoints(data.waypoints), 20000, 3);
    }
    GraphShape ties;  // a whole-number street grid: exact ties everywhere
    ties.jitter = 0.0f;
    ties.spacing = 10.0f;
    GraphShape few;
    few.nodes = 7;
    const struct {
        const char* name;
        GraphShape shape;
    } shapes[] = {{"jittered", GraphShape{}}, {"whole-number grid", ties}, {"seven waypoints", few}};
    for (const auto& s : shapes) {
        SCOPED_TRACE(s.name);
        ExpectSameAsTheScan(GenerateGraph(s.shape, 11), 20000, 4);
    }
    {
        SCOPED_TRACE("waypoints in one line and in a tight cluster far from the rest");
        std::vector<Point> points;
        for (int i = 0; i < 300; ++i)
            points.push_back({0, {}, {static_cast<float>(i) * 5.0f, 0.0f, 0.0f}, 0});
        // Only seven distinct places for fifty waypoints, so seven or eight share each one and the
        // earliest must win.
        for (int i = 0; i < 50; ++i)
            points.push_back({0, {}, {5000.0f + static_cast<float>(i % 7) * 0.01f, 0.0f, 3000.0f}, 0});
        ExpectSameAsTheScan(points, 20000, 5);
    }
}
