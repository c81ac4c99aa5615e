/*
 * Runs the "content route" command and compares its exit code, output and error text with what the
 * city graph should give. The expected route comes from ReferenceRoute, which loads the same
 * content directory, builds the nodes through GPS and searches them with the plain-list
 * LinearRouteSearch, so the tool is checked against a second search. Tests that need a different
 * graph edit the fixture's copy of the city and pass its directory with --content.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/city/CityBuilder.h"
#include "content/world/InstallWorld.h"
#include "tests/content/CityContentFixture.h"
#include "tests/support/RunQuirandel.h"
#include "world/GPS.h"
#include "world/LinearRouteSearch.h"

using quirandel::testing_support::RunQuirandel;

namespace {

// The route by the plain-list rules, on the graph as the game builds it.
std::string ReferenceRoute(const std::string& contentDir, int from, int to) {
    quirandel::content::ContentProblems problems;
    auto data = quirandel::content::LoadCityData(contentDir, &problems);
    std::vector<Ponto> nodes;
    GPS::BuildPontos(quirandel::content::GpsPoints(data.waypoints), nodes);
    LinearRouteSearch search;
    nlohmann::json route = nlohmann::json::array();
    for (const Ponto* p :
         search.FindRoute(nodes, nodes[static_cast<size_t>(from)], nodes[static_cast<size_t>(to)]))
        route.push_back(p->indice);
    // The tool ends its JSON with a line break, so the expected text needs one as well for the
    // exact comparison.
    return route.dump() + "\n";
}

class RouteToolTest : public quirandel::content::CityContentCopy {};

}  // namespace

TEST_F(RouteToolTest, printsTheRouteTheGpsFindsBetweenTwoWaypoints) {
    // The pairs go up and down the index order, and 42 to 42 asks for a route that is just its own
    // start.
    for (auto [from, to] : {std::pair{0, 500}, std::pair{1000, 17}, std::pair{42, 42}}) {
        auto run = RunQuirandel(
            "content route " + std::to_string(from) + " " + std::to_string(to) + " --json", true);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, ReferenceRoute(QUIRANDEL_CONTENT_DIR, from, to));
    }
    auto plain = RunQuirandel("content route 3 3");
    EXPECT_EQ(plain.exitCode, 0);
    EXPECT_EQ(plain.out, "3\n");
}

TEST_F(RouteToolTest, printsAnEmptyRouteWhenNothingLeadsToTheDestination) {
    // Waypoint 7 keeps its own streets out but loses every street in.
    Edit("waypoints.json", [](nlohmann::json& j) {
        // Taking 7 out of each neighbour list removes the streets into it, while its own list
        // stays, so 0 to 7 has no directed path.
        for (auto& p : j["points"]) {
            auto& n = p["neighbours"];
            n.erase(std::remove(n.begin(), n.end(), 7), n.end());
        }
    });
    auto run = RunQuirandel("content route 0 7 --json --content " + dir(), true);
    // Finding no route is a valid answer: the exit code stays 0 and the JSON is an empty array.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "[]\n");
    auto plain = RunQuirandel("content route 0 7 --content " + dir(), true);
    EXPECT_EQ(plain.out, "no route from waypoint 0 to waypoint 7\n");
}

TEST_F(RouteToolTest, refusesWaypointsOutsideTheGraph) {
    // In turn: an index past the end, a negative one, a word instead of a number, and a missing
    // destination.
    for (const char* args :
         {"content route 0 99999", "content route -1 3", "content route 0 sete", "content route 4"}) {
        auto run = RunQuirandel(args, true);
        EXPECT_NE(run.exitCode, 0) << args;
        EXPECT_EQ(run.out, "") << args;
        EXPECT_FALSE(run.err.empty()) << args;
    }
    auto run = RunQuirandel("content route 0 99999", true);
    EXPECT_NE(run.err.find("99999 is not a waypoint"), std::string::npos) << run.err;
}
