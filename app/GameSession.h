#pragma once
#include <string>

#include "app/Cli.h"
#include "engine/loop/World.h"

namespace quirandel::app {

// The world the game runs in, set up the same way for the window and for the headless demo:
// seeded, with the storage directories of the command line and the game scene built.
class GameSession {
public:
    explicit GameSession(const Options& opts);

    engine::World world;

    // Builds the game scene from the content data. Data problems are returned one per line (the
    // scene is built as far as it can be).
    std::string Load();
    const std::string& contentDir() const { return contentDir_; }

private:
    std::string contentDir_;
};

}  // namespace quirandel::app
