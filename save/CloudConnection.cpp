/*
 * Turns the cloud settings into a working service, and keeps the device id and the sign-in token
 * that service needs. ServiceFromSettings reads the chosen kind and builds the folder or server
 * service; FromSettings wraps the result in the backend used by the save driver. The id lives in
 * the settings store, while the token has a file of its own in the config directory.
 */
#include "save/CloudConnection.h"

#include <random>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/HttpTransport.h"
#include "engine/platform/SettingsStore.h"
#include "save/CloudServiceBackend.h"
#include "save/ServerService.h"
#include "save/SyncFolderService.h"

namespace Save {

// The id is "device-" and 16 random hex digits, 64 bits in all. Once stored it is returned
// unchanged; if the settings are lost, a new one is made and the device counts as another.
std::string CloudConnection::DeviceId(engine::SettingsStore& settings) {
    std::string id = settings.GetString(kDevice);
    if (!id.empty()) return id;
    std::random_device rd;
    static constexpr char kHex[] = "0123456789abcdef";
    id = "device-";
    for (int i = 0; i < 16; ++i) id += kHex[rd() % 16];
    settings.SetString(kDevice, id);
    return id;
}

std::string CloudConnection::LevelBoard(engine::SettingsStore& settings) {
    return settings.GetString("LeaderboardNivel", "level");
}

std::string CloudConnection::DeliveriesBoard(engine::SettingsStore& settings) {
    return settings.GetString("LeaderboardEntregas", "entregas");
}

// An absent or unreadable file gives an empty token, not an error. Line ends and spaces are cut
// from the end only, as a file written by hand often closes with a newline.
std::string CloudConnection::ReadToken(const std::filesystem::path& configDir) {
    engine::AtomicFile::ReadResult read = engine::AtomicFile::Read(configDir / kTokenFile);
    if (!read.ok()) return std::string();
    std::string token = read.bytes;
    while (!token.empty() && (token.back() == '\n' || token.back() == '\r' || token.back() == ' '))
        token.pop_back();
    return token;
}

bool CloudConnection::WriteToken(const std::filesystem::path& configDir, const std::string& token,
                                 std::string* error) {
    engine::AtomicFile::Options options;
    // Read and write for the owner, nothing for other users.
    options.mode = 0600;
    engine::AtomicFile::Result r = engine::AtomicFile::Replace(configDir / kTokenFile, token, options);
    if (!r && error) *error = r.error;
    return r.ok;
}

void CloudConnection::RemoveToken(const std::filesystem::path& configDir) {
    std::error_code ec;
    // With the error code given, remove doesn't throw, and a file that isn't there is no error.
    std::filesystem::remove(configDir / kTokenFile, ec);
}

// Null has two meanings, told apart by `problem`: left untouched, the cloud is switched off;
// filled in, the choice can't be used. `problem` itself may be null.
std::unique_ptr<CloudService> CloudConnection::ServiceFromSettings(engine::SettingsStore& settings,
                                                                   const std::filesystem::path& configDir,
                                                                   std::string* problem) {
    const std::string kind = settings.GetString(kBackend, "none");
    if (kind == "none" || kind.empty()) return nullptr;
    if (kind == "folder") {
        const std::string folder = settings.GetString(kFolder);
        if (folder.empty()) {
            if (problem) *problem = "the sync folder is not set (quirandel cloud folder DIR)";
            return nullptr;
        }
        const std::string device = DeviceId(settings);
        // Without a player name, the device id stands in for it.
        return std::make_unique<SyncFolderService>(folder, device, settings.GetString(kName, device));
    }
    if (kind == "server") {
        const std::string url = settings.GetString(kServer);
        std::string error;
        // The transport is made first, because an address it refuses ends the attempt before a
        // token is read or a device id made.
        std::unique_ptr<engine::HttpTransport> http = engine::HttpTransport::Make(url, &error);
        if (!http) {
            if (problem) *problem = "the cloud server can't be used: " + error;
            return nullptr;
        }
        return std::make_unique<ServerService>(std::move(http), url, ReadToken(configDir),
                                               DeviceId(settings));
    }
    if (problem) *problem = "unknown CloudBackend setting \"" + kind + "\" (none, folder or server)";
    return nullptr;
}

std::unique_ptr<CloudSaveBackend> CloudConnection::FromSettings(engine::SettingsStore& settings,
                                                                const std::filesystem::path& configDir,
                                                                std::string* problem) {
    // The backend takes ownership of the service; the reason for a null one is already in
    // `problem`.
    std::unique_ptr<CloudService> service = ServiceFromSettings(settings, configDir, problem);
    if (!service) return nullptr;
    return std::make_unique<CloudServiceBackend>(std::move(service));
}

}  // namespace Save
