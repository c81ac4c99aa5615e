#pragma once
#include <ostream>
#include <string>

#include "app/Cli.h"

namespace quirandel::app {

// `quirandel content route FROM TO [--content DIR] [--json]`: the waypoint indices of the route the
// game's GPS finds from waypoint FROM to waypoint TO, in order.
void AddRouteCommand(CLI::App& content, const Options& opts, int& exitCode);

// The tool's work, returning its exit code: the route on `out` ("[]" / "no route" when there is
// none), problems with the graph and bad indices on `err`.
int RunRoute(const std::string& contentDir, long long from, long long to, bool json, std::ostream& out,
             std::ostream& err);

}  // namespace quirandel::app
