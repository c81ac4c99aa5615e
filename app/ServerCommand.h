#pragma once
#include "app/Cli.h"

namespace quirandel::app {

// `quirandel server --db sqlite:FILE|postgresql://... --listen HOST:PORT`: runs quirandel-server
// until it is interrupted.
void AddServerCommand(CLI::App& cli, int& exitCode);

}  // namespace quirandel::app
