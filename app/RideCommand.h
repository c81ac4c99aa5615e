#pragma once
#include "app/Cli.h"

namespace quirandel::app {

// `quirandel ride`: the riding bench. Runs a maneuver of a motorcycle model on the flat test track,
// headless, and prints the measured figures (one JSON object with --json); --all runs every
// maneuver of every model and prints a table.
void AddRideCommand(CLI::App& cli, const Options& opts, int& exitCode);

}  // namespace quirandel::app
