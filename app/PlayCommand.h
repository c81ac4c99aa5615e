#pragma once
#include "app/Cli.h"

namespace quirandel::app {

// Plays the game: a window when a display is there, otherwise the headless demo.
int RunPlay(const Options& opts);

}  // namespace quirandel::app
