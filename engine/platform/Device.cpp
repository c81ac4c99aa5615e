/*
 * Reads the battery charge from the power supply directory and hands web addresses to xdg-open.
 * OpenUrl lets through only what IsOpenableUrl accepts, starts the helper and returns without
 * waiting for it, leaving a detached thread to collect its exit. Refusals and start failures are
 * both logged and returned.
 */
#include "engine/platform/Device.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/platform/Log.h"

// Passed to the spawned helper so that it inherits this process's environment, including PATH and
// the desktop session's variables.
extern char** environ;

namespace engine {

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, which the callers treat as no match.
std::string FirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

float Device::BatteryLevel(const fs::path& powerSupplyDir) {
    std::error_code ec;
    std::vector<fs::path> supplies;
    for (fs::directory_iterator it(powerSupplyDir, ec), end; !ec && it != end; it.increment(ec)) {
        supplies.push_back(it->path());
    }
    // Directory order is unspecified; sorting makes the same battery win on each call, BAT0 before
    // BAT1.
    std::sort(supplies.begin(), supplies.end());
    for (const fs::path& supply : supplies) {
        if (FirstLine(supply / "type") != "Battery") continue;
        std::string capacity = FirstLine(supply / "capacity");
        // Limiting the text to four digits keeps std::stoi from throwing. "87" becomes 0.87, and
        // "104" is clamped to 1.
        if (capacity.empty() || capacity.size() > 4 ||
            !std::all_of(capacity.begin(), capacity.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            continue;
        }
        return static_cast<float>(std::clamp(std::stoi(capacity), 0, 100)) / 100.0f;
    }
    return -1.0f;
}

bool Device::IsOpenableUrl(std::string_view url) {
    std::string_view rest;
    if (StartsWith(url, "https://")) {
        rest = url.substr(8);
    } else if (StartsWith(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    if (rest.empty() || rest.front() == '/' || rest.front() == '-') return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Plain char may be signed; without the cast, bytes of UTF-8 text would compare as
        // negative and be refused as control characters.
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

Device::OpenResult Device::OpenUrl(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        std::string error = "refused to open an address that is not http or https: " + std::string(url);
        Log::Line(error);
        return {false, error};
    }
    std::string program = "xdg-open";
    std::string address(url);
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        // posix_spawnp returns the error number instead of setting errno. Success means that the
        // helper started, not that a page opened.
        std::string error = "cannot start xdg-open: " + std::string(std::strerror(rc));
        Log::Line(error);
        return {false, error};
    }
    // Reap the helper when it ends so it never lingers as a zombie.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return {true, {}};
}

}  // namespace engine
