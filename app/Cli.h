#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace quirandel::app {

// Options shared by playing and by every tool.
struct Options {
    bool headless = false;
    long frames = -1;              // stop after this many frames; -1 runs until quit
    std::optional<uint64_t> seed;  // seeds the shared random generator
    std::string dataDir;           // saves; empty: $XDG_DATA_HOME/quirandel
    std::string configDir;         // settings; empty: $XDG_CONFIG_HOME/quirandel
    std::string contentDir;        // content data; empty: the shipped content
    std::string screenshot;        // write a PNG after `frames` frames and exit
    bool windowed = false;
    bool fullscreen = false;
    std::string record;  // write every input change into this recording
    std::string start;   // automate: "game" goes straight to the game scene
};

// Parses the command line and runs the game or the chosen tool; returns the exit code.
int RunCli(int argc, char** argv);

}  // namespace quirandel::app
