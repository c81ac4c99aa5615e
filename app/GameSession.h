#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "app/Cli.h"
#include "engine/loop/World.h"

namespace quirandel::app {

// The world the game runs in, set up the same way for the window, the headless demo, scripts and
// replays: seeded, with the storage directories of the command line, the operations registered and
// the first scene built.
class GameSession {
public:
    explicit GameSession(const Options& opts);

    engine::World world;

    // Builds the scene a session starts in: `start` "game" goes straight to the game scene; empty
    // starts the way the game does. Data problems are returned one per line (the scene is built as
    // far as it can be).
    std::string Start(const std::string& start = {});
    static constexpr const char* kStartInGame = "game";
    // Builds the start screen, which creates the record holder and the save driver; with
    // `thenNextScreen` it goes on to the next screen as the game does, otherwise it stays.
    std::string LoadStartScreen(bool thenNextScreen = true);
    // Builds the game scene from the content data.
    std::string Load();
    // Registers every scene and enters the start screen, the way a player's game starts: the save
    // is read there, then the new-rider or loading screen leads into the game scene.
    std::string LoadStartScreen();
    const std::string& contentDir() const { return contentDir_; }
    // The player quits (the window closes): the game as it stands is saved once and the file is on
    // disk before this returns, so the world may go. False outside the game scene (nothing to
    // save) or when the save did not reach the disk.
    bool SaveOnQuit();
    // What a recording of this session starts with: version, content, seed and start, and the save
    // and settings files the session found when it was made.
    nlohmann::json RecordingHeader() const;

    // The seed a session runs with when none is given, so scripts repeat.
    static constexpr uint64_t kDefaultSeed = 0x5eed;

private:
    std::string contentDir_;
    uint64_t seed_;
    std::string start_;
    nlohmann::json startFiles_;  // {"data": files, "config": files} before anything ran
};

}  // namespace quirandel::app
