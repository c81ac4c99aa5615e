/*
 * Builds the game's waypoint graph outside the game, asks the GPS component for a route between
 * two waypoint indices and prints it as text or JSON. The command line half parses into a shared
 * argument block and passes it on to the worker function, which takes its output streams as
 * parameters. The worker loads the content, checks both indices against the graph, runs one frame
 * of a small scene and then queries the route.
 */
#include "app/RouteCommand.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "app/ContentCommand.h"
#include "content/city/CityBuilder.h"
#include "content/world/InstallWorld.h"
#include "engine/loop/World.h"
#include "world/GPS.h"

namespace quirandel::app {

int RunRoute(const std::string& contentDir, long long from, long long to, bool json, std::ostream& out,
             std::ostream& err) {
    content::ContentProblems problems;
    content::CityData data = content::LoadCityData(contentDir, &problems);
    // Only problems of the file the waypoints came from are printed; trouble elsewhere in the
    // content goes unmentioned.
    const std::string graphFile = data.waypointsStored ? "city/waypoints.json" : "city/streets.json";
    for (const auto& p : problems)
        if (p.file == graphFile) err << "quirandel: " << p.ToString() << "\n";
    const long long n = static_cast<long long>(data.waypoints.size());
    if (n == 0) {
        err << "quirandel: there are no waypoints in " << contentDir << "\n";
        return 1;
    }
    // Both ends are checked before the casts to size_t below: with 5 waypoints, 0 and 4 pass while
    // -1 and 5 are refused.
    for (long long i : {from, to}) {
        if (i < 0 || i >= n) {
            err << "quirandel: " << i << " is not a waypoint (the graph has 0 to " << n - 1 << ")\n";
            return 1;
        }
    }
    // The game's own GPS, on the graph as the game builds it.
    engine::World world;
    GPS* gps = nullptr;
    world.BuildScene("Rota", [&](engine::Scene& s) {
        gps = s.CreateObject("GPS")->AddComponent<GPS>();
        gps->points = content::GpsPoints(data.waypoints);
    });
    // One frame of zero length runs between setting `points` and indexing `pontos`, which this
    // function does not fill itself.
    world.Frame(0.0f);
    gps->FindRoute(&gps->pontos[static_cast<size_t>(from)], &gps->pontos[static_cast<size_t>(to)]);
    const std::vector<int> route = gps->RouteIndices();
    if (json) {
        out << "[";
        for (size_t i = 0; i < route.size(); ++i) out << (i ? "," : "") << route[i];
        out << "]\n";
    } else if (route.empty()) {
        out << "no route from waypoint " << from << " to waypoint " << to << "\n";
    } else {
        for (size_t i = 0; i < route.size(); ++i) out << (i ? " " : "") << route[i];
        out << "\n";
    }
    // Finding no route still counts as success; 1 is for an empty graph or a bad index.
    return 0;
}

void AddRouteCommand(CLI::App& content, const Options& opts, int& exitCode) {
    struct Args {
        long long from = 0, to = 0;
        bool json = false;
        std::string dir;
    };
    // The callback runs after this function has returned, so it shares ownership of the arguments;
    // `opts` and `exitCode` are held by reference and must outlive the parse.
    auto args = std::make_shared<Args>();
    auto* route = content.add_subcommand("route", "Print the waypoints of the GPS route from FROM to TO");
    route->add_option("FROM", args->from, "Waypoint index the route starts at")->required();
    route->add_option("TO", args->to, "Waypoint index the route ends at")->required();
    route->add_option("--content", args->dir, "Content folder (default: the shipped content)");
    route->add_flag("--json", args->json, "Print the route as a JSON array ([] when there is none)");
    route->callback([&opts, &exitCode, args] {
        exitCode = RunRoute(ContentDirOrDefault(args->dir.empty() ? opts.contentDir : args->dir), args->from,
                            args->to, args->json, std::cout, std::cerr);
    });
}

}  // namespace quirandel::app
