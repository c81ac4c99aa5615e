#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class SettingsStore;
}

namespace Save {

class CloudSaveBackend;
class CloudService;

// Which cloud the game uses, as chosen in the settings, and the sign-in token kept beside them.
//   "CloudBackend": "none" (the default), "folder" or "server"
//   "CloudFolder": the sync folder; "CloudServer": the server's address; "CloudName": the
//   player's name there; "CloudDevice": this device's id, made once
//   "LeaderboardNivel", "LeaderboardEntregas": the two leaderboard ids ("level", "entregas")
// The token lives in its own file, "cloud-token" in the config directory, with mode 0600.
class CloudConnection {
public:
    static constexpr const char* kBackend = "CloudBackend";
    static constexpr const char* kFolder = "CloudFolder";
    static constexpr const char* kServer = "CloudServer";
    static constexpr const char* kName = "CloudName";
    static constexpr const char* kDevice = "CloudDevice";
    static constexpr const char* kTokenFile = "cloud-token";

    // The backend the settings choose; null for "none", or when the choice can't be used (then
    // `problem` says why, for the log).
    static std::unique_ptr<CloudSaveBackend> FromSettings(engine::SettingsStore& settings,
                                                          const std::filesystem::path& configDir,
                                                          std::string* problem);
    // The service behind that backend, for tools that call it directly.
    static std::unique_ptr<CloudService> ServiceFromSettings(engine::SettingsStore& settings,
                                                             const std::filesystem::path& configDir,
                                                             std::string* problem);
    // This device's id, made and stored the first time it is asked for.
    static std::string DeviceId(engine::SettingsStore& settings);

    static std::string LevelBoard(engine::SettingsStore& settings);
    static std::string DeliveriesBoard(engine::SettingsStore& settings);

    static std::string ReadToken(const std::filesystem::path& configDir);
    static bool WriteToken(const std::filesystem::path& configDir, const std::string& token,
                           std::string* error);
    static void RemoveToken(const std::filesystem::path& configDir);
};

}  // namespace Save
