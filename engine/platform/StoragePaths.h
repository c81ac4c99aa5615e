#pragma once
#include <filesystem>
#include <string>

namespace engine {

// Where the game keeps its files. Saves go to the data directory ($XDG_DATA_HOME/quirandel,
// default ~/.local/share/quirandel, or --data-dir), settings to the config directory
// ($XDG_CONFIG_HOME/quirandel, default ~/.config/quirandel, or --config-dir). Each directory is
// created with mode 0700 the first time it is asked for.
class StoragePaths {
public:
    // The command line's --data-dir and --config-dir; an empty text keeps the default.
    static void SetDataDirOverride(std::filesystem::path dir);
    static void SetConfigDirOverride(std::filesystem::path dir);

    // The directories, created if missing. When one can't be created the path is still returned
    // (opening a file in it then fails and is reported there) and the reason is logged.
    static std::filesystem::path DataDir();
    static std::filesystem::path ConfigDir();

    // The directories DataDir() and ConfigDir() name, without creating anything (for tools that
    // only read).
    static std::filesystem::path DataDirPath();
    static std::filesystem::path ConfigDirPath();

    // The defaults from the environment, without creating anything.
    static std::filesystem::path DefaultDataDir();
    static std::filesystem::path DefaultConfigDir();

    // Creates `dir` and its missing parents with mode 0700. False and a message on failure.
    static bool EnsureDirectory(const std::filesystem::path& dir, std::string* error);
};

}  // namespace engine
