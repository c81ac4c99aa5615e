#pragma once
#include "app/Cli.h"

namespace quirandel::app {

// `quirandel cloud signup|login|folder|off|status|leaderboard`: chooses and checks where the
// game keeps its cloud copy and shows the leaderboards.
void AddCloudCommand(CLI::App& cli, const Options& opts, int& exitCode);

}  // namespace quirandel::app
