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
    // Registers every scene and enters the start screen, the way a player's game starts: the save
    // is read there, then the new-rider or loading screen leads into the game scene.
    std::string LoadStartScreen();
    const std::string& contentDir() const { return contentDir_; }

private:
    std::string contentDir_;
};

}  // namespace quirandel::app
