#pragma once
#include <iosfwd>
#include <string>

#include "app/Cli.h"

namespace quirandel::app {

// `quirandel replay FILE [--check]`: replays an input recording headless and prints the final state.
void AddReplayCommand(CLI::App& cli, Options& opts, int& exitCode);
// Returns 0, or 1 when the recording can't be replayed here or (with `check`) the state differs.
int RunReplay(const Options& opts, const std::string& file, bool check, std::ostream& out);

}  // namespace quirandel::app
