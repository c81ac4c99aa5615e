/*
 * Connects the cloud subcommands to handlers that work on the settings file, the kept sign-in
 * token and the chosen service. Each handler first resolves the settings folder through ConfigDir,
 * then opens the settings there. Account, Folder and Off change the backend and finish with
 * SaveSettings, while Status and Leaderboard build a service from what is stored and report on it.
 * The handlers return 0 for success, 1 when an operation fails and 2 when the input can't be used,
 * and the callbacks pass that on through exitCode.
 */
#include "app/CloudCommand.h"

#include <termios.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <iomanip>
#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/platform/HttpTransport.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/StoragePaths.h"
#include "save/CloudConnection.h"
#include "save/CloudService.h"
#include "save/ServerService.h"

namespace quirandel::app {

namespace {

using Save::CloudConnection;

struct CloudArgs {
    // Kept apart from the global option so that ConfigDir can let the subcommand's own value win.
    std::string configDir;  // this subcommand's --config-dir (else the global one)
    std::string server;
    std::string name;
    std::string folder;
    std::string board;
    bool json = false;
};

// Besides returning the folder, this sets the process-wide override in StoragePaths, so it has to
// run before anything else asks for the settings folder. With neither option given, no override is
// set and the usual folder is used.
std::filesystem::path ConfigDir(const Options& opts, const CloudArgs& args) {
    const std::string& dir = args.configDir.empty() ? opts.configDir : args.configDir;
    if (!dir.empty()) engine::StoragePaths::SetConfigDirOverride(dir);
    return engine::StoragePaths::ConfigDir();
}

// One line from standard input, without echo when it is a terminal. Never from an argument.
bool ReadPassword(std::string* password) {
    // Piped input gets no prompt and no terminal changes, so scripts can feed the password in.
    const bool tty = isatty(STDIN_FILENO);
    termios saved{};
    if (tty) {
        // The prompt goes to the error stream, which keeps standard output for results, and is
        // flushed because no newline follows it.
        std::cerr << "password: " << std::flush;
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        // Clears just the echo bit in a copy; the untouched original is what gets put back after
        // the read.
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    // A last line without a newline still counts as read; end of input with no text at all does
    // not.
    const bool got = static_cast<bool>(std::getline(std::cin, *password));
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        // The user's own Enter was not echoed, so the cursor is still on the prompt line.
        std::cerr << "\n";
    }
    // A line piped from text with CRLF endings keeps its carriage return after getline, and it
    // would otherwise become part of the password.
    if (!password->empty() && password->back() == '\r') password->pop_back();
    return got && !password->empty();
}

// The handlers turn write-through off and gather their changes first, so this is the point where
// they are written and where a failure is reported.
bool SaveSettings(engine::SettingsStore& settings) {
    if (settings.Save()) return true;
    std::cerr << "quirandel cloud: the settings can't be written: " << settings.lastError() << "\n";
    return false;
}

// Sign-up and login share every step but the request itself and the wording. The order matters:
// the address is tried before the password is asked for, and the settings are touched last, so a
// failed request leaves the earlier backend selected.
int Account(const Options& opts, const CloudArgs& args, bool signUp) {
    const std::filesystem::path config = ConfigDir(opts, args);
    std::string error;
    std::unique_ptr<engine::HttpTransport> http = engine::HttpTransport::Make(args.server, &error);
    if (!http) {
        std::cerr << "quirandel cloud: " << error << "\n";
        return 2;
    }
    std::string password;
    if (!ReadPassword(&password)) {
        std::cerr << "quirandel cloud: no password on standard input\n";
        return 2;
    }
    // An empty token is the failure signal, with the reason in error.
    const std::string token = Save::ServerService::SignUpOrLogIn(*http, signUp, args.name, password, &error);
    if (token.empty()) {
        std::cerr << "quirandel cloud: " << (signUp ? "sign-up" : "login") << " failed: " << error << "\n";
        return 1;
    }
    // The token is kept before the settings name the server, so they don't switch to a server
    // whose sign-in could not be stored.
    if (!CloudConnection::WriteToken(config, token, &error)) {
        std::cerr << "quirandel cloud: the sign-in can't be kept: " << error << "\n";
        return 1;
    }
    engine::SettingsStore settings(config / engine::SettingsStore::kFileName);
    settings.SetWriteThrough(false);
    settings.SetString(CloudConnection::kBackend, "server");
    settings.SetString(CloudConnection::kServer, args.server);
    settings.SetString(CloudConnection::kName, args.name);
    CloudConnection::DeviceId(settings);
    if (!SaveSettings(settings)) return 1;
    std::cout << (signUp ? "signed up" : "logged in") << " as " << args.name << " on " << args.server
              << "; the game now keeps its cloud copy there\n";
    return 0;
}

int Folder(const Options& opts, const CloudArgs& args) {
    const std::filesystem::path config = ConfigDir(opts, args);
    std::error_code ec;
    // Stored as an absolute path, since the game may later start from another working directory.
    // The folder must already exist; it is not created here.
    std::filesystem::path dir = std::filesystem::absolute(args.folder, ec);
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        std::cerr << "quirandel cloud: " << args.folder << " is not a folder\n";
        return 2;
    }
    engine::SettingsStore settings(config / engine::SettingsStore::kFileName);
    settings.SetWriteThrough(false);
    settings.SetString(CloudConnection::kBackend, "folder");
    // Normalising works on the text alone: /a/./b/../c is stored as /a/c.
    settings.SetString(CloudConnection::kFolder, dir.lexically_normal().string());
    const std::string device = CloudConnection::DeviceId(settings);
    // The name comes from the option if given, else from the settings, else from the device id, so
    // the leaderboards have something to show.
    if (!args.name.empty()) {
        settings.SetString(CloudConnection::kName, args.name);
    } else if (settings.GetString(CloudConnection::kName).empty()) {
        settings.SetString(CloudConnection::kName, device);
    }
    if (!SaveSettings(settings)) return 1;
    std::cout << "the game now keeps its cloud copy in the sync folder " << dir.lexically_normal().string()
              << "\n";
    return 0;
}

// Turning the cloud off must work without a network. Revoking the token on the server is tried
// first, while the token and the old backend can still be read, and a failure there prints a
// message but doesn't stop the local steps.
int Off(const Options& opts, const CloudArgs& args) {
    const std::filesystem::path config = ConfigDir(opts, args);
    engine::SettingsStore settings(config / engine::SettingsStore::kFileName);
    settings.SetWriteThrough(false);
    const std::string token = CloudConnection::ReadToken(config);
    if (settings.GetString(CloudConnection::kBackend) == "server" && !token.empty()) {
        std::string error;
        std::unique_ptr<engine::HttpTransport> http =
            engine::HttpTransport::Make(settings.GetString(CloudConnection::kServer), &error);
        // The shared error string holds the reason from whichever step failed, making the
        // transport or logging out.
        if (!http || !Save::ServerService::LogOut(*http, token, &error))
            std::cerr << "quirandel cloud: the server could not revoke the sign-in (" << error
                      << "); it is forgotten here\n";
    }
    CloudConnection::RemoveToken(config);
    settings.SetString(CloudConnection::kBackend, "none");
    if (!SaveSettings(settings)) return 1;
    std::cout << "cloud off: every save stays on this computer\n";
    return 0;
}

// Prints the stored choice first and then tries a real sign-in, so the settings are shown even
// when the service can't be reached. Having the cloud off is a normal state and returns 0; a
// failed sign-in returns 1, which scripts can test.
int Status(const Options& opts, const CloudArgs& args) {
    const std::filesystem::path config = ConfigDir(opts, args);
    engine::SettingsStore settings(config / engine::SettingsStore::kFileName);
    settings.SetWriteThrough(false);
    const std::string kind = settings.GetString(CloudConnection::kBackend, "none");
    std::cout << "backend: " << kind << "\n";
    // A missing key reads as "none" through the default, but a key stored with an empty value
    // needs its own test.
    if (kind == "none" || kind.empty()) {
        std::cout << "Piloto não Autenticado! every save stays on this computer\n";
        return 0;
    }
    if (kind == "server") {
        std::cout << "server: " << settings.GetString(CloudConnection::kServer) << "\n";
        std::cout << "sign-in kept: " << (CloudConnection::ReadToken(config).empty() ? "no" : "yes") << "\n";
    } else {
        std::cout << "folder: " << settings.GetString(CloudConnection::kFolder) << "\n";
    }
    std::cout << "name: " << settings.GetString(CloudConnection::kName) << "\n";
    std::string problem;
    std::unique_ptr<Save::CloudService> service =
        CloudConnection::ServiceFromSettings(settings, config, &problem);
    std::string error;
    if (!service || !service->SignIn(&error)) {
        // Without a service the reason is in problem; with one, SignIn has put it in error.
        std::cout << "signed in: no (" << (service ? error : problem) << ")\n";
        return 1;
    }
    std::cout << "signed in: yes\n";
    return 0;
}

int Leaderboard(const Options& opts, const CloudArgs& args) {
    const std::filesystem::path config = ConfigDir(opts, args);
    engine::SettingsStore settings(config / engine::SettingsStore::kFileName);
    settings.SetWriteThrough(false);
    // The parser accepts just "level" and "entregas", so anything that isn't "level" here is the
    // deliveries board.
    const std::string board = args.board == "level" ? CloudConnection::LevelBoard(settings)
                                                    : CloudConnection::DeliveriesBoard(settings);
    std::string problem;
    std::unique_ptr<Save::CloudService> service =
        CloudConnection::ServiceFromSettings(settings, config, &problem);
    if (!service) {
        // No service and no problem text means that no backend is chosen, so the message names the
        // commands that choose one.
        std::cerr << "quirandel cloud: "
                  << (problem.empty() ? "the cloud is off (quirandel cloud login or folder)" : problem)
                  << "\n";
        return 1;
    }
    Save::LeaderboardPage page = service->Scores(board, 100);
    if (!page.ok) {
        std::cerr << "quirandel cloud: " << page.error << "\n";
        return 1;
    }
    if (args.json) {
        nlohmann::json entries = nlohmann::json::array();
        // Used for the list and for the player's own entry, so both have the same fields in the
        // JSON.
        auto row = [](const Save::LeaderboardEntry& e) {
            return nlohmann::json{{"rank", e.rank}, {"name", e.name}, {"score", e.score}};
        };
        for (const auto& e : page.entries) entries.push_back(row(e));
        // The board is named by the word from the command line, not by the id sent to the service.
        // A player without an entry gets a null "own", so the key is always present.
        nlohmann::json out = {{"board", args.board},
                              {"entries", entries},
                              {"own", page.own ? row(*page.own) : nlohmann::json()}};
        // Prints one compact line and leaves non-ASCII names as UTF-8. With the replace handler, a
        // name with invalid bytes gets replacement characters; the default handler would throw.
        std::cout << out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        return 0;
    }
    std::cout << "rank  score       name\n";
    // The width applies to the next value alone, so it is set again before each number.
    for (const auto& e : page.entries)
        std::cout << std::setw(4) << e.rank << "  " << std::setw(10) << e.score << "  " << e.name << "\n";
    if (page.own) std::cout << "you: rank " << page.own->rank << " with " << page.own->score << "\n";
    return 0;
}

}  // namespace

void AddCloudCommand(CLI::App& cli, const Options& opts, int& exitCode) {
    // The callbacks run after this function has returned, so they share ownership of the
    // arguments. One set serves all the subcommands because exactly one of them can run.
    auto args = std::make_shared<CloudArgs>();
    CLI::App* cloud = cli.add_subcommand("cloud", "Choose where the cloud copy lives; show the leaderboards");
    cloud->require_subcommand(1);
    // Declared on each subcommand so the option can also follow the subcommand's name; the value
    // lands in the same field.
    auto configDir = [args](CLI::App* c) {
        c->add_option("--config-dir", args->configDir, "Directory of the settings");
    };
    for (bool signUp : {true, false}) {
        CLI::App* c = cloud->add_subcommand(
            signUp ? "signup" : "login",
            signUp ? "Make an account on a quirandel-server (password on standard input)"
                   : "Log in to a quirandel-server (password on standard input)");
        c->add_option("--server", args->server, "The server's address, http://HOST:PORT or https://HOST")
            ->required();
        c->add_option("--name", args->name, "The player's name on the server")->required();
        configDir(c);
        // signUp is copied because the loop variable is gone by the time the callback runs. opts
        // is held by reference so that the callback sees the values the parse has filled in.
        c->callback([&opts, args, &exitCode, signUp] { exitCode = Account(opts, *args, signUp); });
    }
    CLI::App* folder =
        cloud->add_subcommand("folder", "Keep the cloud copy in a folder a file-sync tool mirrors");
    folder->add_option("DIR", args->folder, "The sync folder")->required();
    folder->add_option("--name", args->name, "The player's name on the leaderboards");
    configDir(folder);
    folder->callback([&opts, args, &exitCode] { exitCode = Folder(opts, *args); });
    CLI::App* off = cloud->add_subcommand("off", "Keep every save on this computer only");
    configDir(off);
    off->callback([&opts, args, &exitCode] { exitCode = Off(opts, *args); });
    CLI::App* status =
        cloud->add_subcommand("status", "Say where the cloud copy lives and whether it is reachable");
    configDir(status);
    status->callback([&opts, args, &exitCode] { exitCode = Status(opts, *args); });
    CLI::App* board = cloud->add_subcommand("leaderboard", "Print the top 100 of a leaderboard");
    board->add_option("BOARD", args->board, "level or entregas")
        ->required()
        ->check(CLI::IsMember({"level", "entregas"}));
    board->add_flag("--json", args->json, "Print one JSON object");
    configDir(board);
    board->callback([&opts, args, &exitCode] { exitCode = Leaderboard(opts, *args); });
}

}  // namespace quirandel::app
