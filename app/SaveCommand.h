#pragma once
#include "app/Cli.h"

namespace quirandel::app {

// `quirandel save show|write|path`: reads and writes the local save file.
void RegisterSaveCommand(CLI::App& cli, const Options& opts, int& exitCode);

}  // namespace quirandel::app
