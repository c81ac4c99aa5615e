/*
 * Generates waypoint graphs from small street layouts and checks their directed links, spacing,
 * heights and weights. Points name their neighbours by index into the returned vector, so the
 * tests first find a node by its position and then follow its indices. All but the spacing test
 * start from the same ring of streets, whose round coordinates let the expected nodes be counted
 * by hand. Two tests hand the graph on to the city check, which judges whether nodes can reach
 * each other.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "content/city/CityCheck.h"
#include "content/city/WaypointGenerator.h"

namespace quirandel::content {
namespace {

using engine::Vector2;

// For a one-way street, `from` to `to` is the direction of travel, so the order of the two ends
// matters.
StreetData Street(const char* name, Vector2 from, Vector2 to, bool oneWay = false) {
    StreetData s;
    s.name = name;
    s.from = from;
    s.to = to;
    s.width = 10;
    s.oneWay = oneWay;
    return s;
}

// Works on the ground plane: the y of `p` is compared with the world's z and height is ignored, so
// a node lifted by a hill is still found. Returns the first node within 0.5 m, or -1, which is no
// valid index.
int NodeNear(const std::vector<Point>& points, Vector2 p) {
    for (size_t i = 0; i < points.size(); ++i)
        if (Vector2::Distance({points[i].position.x, points[i].position.z}, p) < 0.5f)
            return static_cast<int>(i);
    return -1;
}

// Tests one direction only; a two-way link takes two calls with the ends swapped. `from` must be a
// valid index.
bool Links(const std::vector<Point>& points, int from, int to) {
    const auto& n = points[static_cast<size_t>(from)].neighbours;
    return std::find(n.begin(), n.end(), to) != n.end();
}

// A square ring of two-way streets, 100 m a side, with a one-way street running north through the
// middle: small enough to reason about, and it has every kind of edge.
StreetLayout Ring() {
    StreetLayout l;
    // A side of 100 m with gaps of 25 m has nodes at 0, 25, 50, 75 and 100, so one falls where the
    // one-way street meets it.
    l.spacing.maxGap = 25;
    l.streets = {Street("Sul", {0, 0}, {100, 0}), Street("Norte", {0, 100}, {100, 100}),
                 Street("Oeste", {0, 0}, {0, 100}), Street("Leste", {100, 0}, {100, 100}),
                 Street("Mao Unica", {50, 0}, {50, 100}, true)};
    return l;
}

TEST(WaypointGenerator, aOneWayStreetIsTravelledOnlyFromItsStartTowardsItsEnd) {
    auto points = WaypointGenerator::Generate(Ring());
    int inside = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        engine::Vector3 p = points[i].position;
        // Leaves out nodes off the middle line and the two ends at z = 0 and z = 100, which are
        // crossings and have links along the ring as well.
        if (std::abs(p.x - 50) > 0.1f || p.z < 1 || p.z > 99) continue;
        ++inside;
        // Every node inside the one-way street leads on north, and only north.
        ASSERT_EQ(points[i].neighbours.size(), 1u) << "node at z = " << p.z;
        engine::Vector3 next = points[static_cast<size_t>(points[i].neighbours[0])].position;
        EXPECT_NEAR(next.x, 50, 0.1f);
        EXPECT_GT(next.z, p.z);
    }
    // 100 m in steps of 25 m leaves nodes at z = 25, 50 and 75 between the two crossings.
    EXPECT_EQ(inside, 3);
    int south = NodeNear(points, {50, 0}), first = NodeNear(points, {50, 25});
    ASSERT_GE(south, 0);
    ASSERT_GE(first, 0);
    EXPECT_TRUE(Links(points, south, first));
    EXPECT_FALSE(Links(points, first, south));
}

TEST(WaypointGenerator, aTwoWayStreetIsLinkedBothWaysAndCrossingsAreSharedNodes) {
    auto points = WaypointGenerator::Generate(Ring());
    int corner = NodeNear(points, {0, 0}), next = NodeNear(points, {25, 0});
    ASSERT_GE(corner, 0);
    ASSERT_GE(next, 0);
    EXPECT_TRUE(Links(points, corner, next));
    EXPECT_TRUE(Links(points, next, corner));
    // The corner ends two streets; the middle of the south street is crossed by the one-way street.
    EXPECT_EQ(points[static_cast<size_t>(corner)].neighbours.size(), 2u);
    int tee = NodeNear(points, {50, 0});
    EXPECT_EQ(points[static_cast<size_t>(tee)].neighbours.size(),
              3u);  // west, east, and north up the one-way
    // Two streets start at this corner. If each made its own node there would be two here, and
    // traffic could not turn from one street into the other.
    int count = 0;
    for (const Point& p : points) count += Vector2::Distance({p.position.x, p.position.z}, {0, 0}) < 1.0f;
    EXPECT_EQ(count, 1);
}

TEST(WaypointGenerator, everyNodeReachesEveryOtherAlongTheDirectedEdges) {
    CityData city;
    city.layout = Ring();
    city.waypoints = WaypointGenerator::Generate(city.layout);
    // The check covers the whole city and most of this one is left empty, so only problems whose
    // path lies under the points count here.
    for (const ContentProblem& p : CityCheck::Check(city)) {
        EXPECT_EQ(p.path.find("/points"), std::string::npos) << p.ToString();
    }
}

TEST(WaypointGenerator, nodesAreNeverFurtherApartThanTheGapAlongAStreet) {
    struct Case {
        float length, maxGap;
        size_t nodes;
    };
    // The street is cut into the fewest equal gaps that fit, and nodes are one more than gaps: 100
    // / 40 = 2.5 gives 3 gaps and 4 nodes, while 80 / 40 = 2 exactly gives 2 gaps and 3 nodes. 125
    // / 20 = 6.25 gives 7 gaps and 8 nodes.
    for (Case c : {Case{100, 40, 4}, Case{80, 40, 3}, Case{120, 40, 4}, Case{30, 40, 2}, Case{125, 20, 8}}) {
        StreetLayout l;
        l.spacing.maxGap = c.maxGap;
        l.streets = {Street("Reta", {0, 0}, {c.length, 0})};
        auto points = WaypointGenerator::Generate(l);
        EXPECT_EQ(points.size(), c.nodes) << c.length << " m with gaps of " << c.maxGap;
        // With a single street and no crossings, consecutive entries are expected to be neighbours
        // on the road. Writing the bound as i + 1 keeps an empty vector from wrapping the unsigned
        // size.
        for (size_t i = 0; i + 1 < points.size(); ++i)
            EXPECT_LE(engine::Vector3::Distance(points[i].position, points[i + 1].position),
                      c.maxGap + 1e-3f);
    }
}

TEST(WaypointGenerator, nodesFollowTheHillsAndBusyCrossingsCarryTheirWeight) {
    StreetLayout l = Ring();
    l.hills = {{"Morro", {0, 0}, 10, 30}};
    l.busyCrossings = {{{50, 100}, 900}};
    auto points = WaypointGenerator::Generate(l);
    // This corner lies at the centre of the hill, so it gets the full height of 10.
    EXPECT_NEAR(points[static_cast<size_t>(NodeNear(points, {0, 0}))].position.y, 10.0f, 1e-3f);
    EXPECT_EQ(points[static_cast<size_t>(NodeNear(points, {50, 100}))].weight, 900);
    // A crossing that is not listed as busy keeps weight 0.
    EXPECT_EQ(points[static_cast<size_t>(NodeNear(points, {50, 0}))].weight, 0);
}

TEST(WaypointGenerator, aOneWayStreetOutOfTheRingIsADeadEndTheCheckReports) {
    CityData city;
    city.layout = Ring();
    // Leaves the middle of the east street and ends 60 m outside the ring, where no other street
    // begins. Its far end can be entered but not left.
    city.layout.streets.push_back(Street("Beco", {100, 50}, {160, 50}, true));
    city.waypoints = WaypointGenerator::Generate(city.layout);
    bool reported = false;
    for (const ContentProblem& p : CityCheck::Check(city))
        reported = reported || p.message.find("no way back") != std::string::npos;
    EXPECT_TRUE(reported);
}

}  // namespace
}  // namespace quirandel::content
