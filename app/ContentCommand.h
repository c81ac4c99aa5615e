#pragma once
#include <string>

#include "app/Cli.h"

namespace quirandel::app {

// `quirandel content check|graph|map`: checks the content data, regenerates the waypoint graph
// from the streets, and draws the city from above.
void AddContentCommand(CLI::App& cli, const Options& opts, int& exitCode);

// The checks behind `content check`, returning the exit code: every JSON file under `contentDir`
// must parse, and the city must pass its checks. Each problem goes to `out` as one line.
int RunContentCheck(const std::string& contentDir, std::ostream& out);

// The content folder to use: the one given, else the shipped one.
std::string ContentDirOrDefault(const std::string& given);

}  // namespace quirandel::app
