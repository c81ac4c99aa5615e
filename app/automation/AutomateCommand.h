#pragma once
#include <iosfwd>

#include "app/Cli.h"

namespace quirandel::app {

// `quirandel automate`: a headless session driven by JSON lines on standard input.
void AddAutomateCommand(CLI::App& cli, Options& opts, int& exitCode);
// Runs a script from `in`, answers on `out`; returns the exit status (0, 1 failed check, 2 bad script).
int RunAutomate(const Options& opts, std::istream& in, std::ostream& out);

}  // namespace quirandel::app
