/*
 * Adds the server subcommand to the command line and runs the service when it is chosen. Parsed
 * options land in a shared struct, which the callback passes to Run(); that blocks until the
 * service stops and yields the exit code. The address, the store and the port are dealt with
 * before the signals, so a failure in one of them returns with no thread to join.
 */
#include "app/ServerCommand.h"

#include <pthread.h>
#include <CLI/CLI.hpp>
#include <csignal>
#include <iostream>
#include <thread>

#include "server/CloudServer.h"

namespace quirandel::app {

namespace {

struct ServerArgs {
    std::string db = "sqlite:quirandel-server.db";
    std::string listen = "127.0.0.1:8420";
    size_t maxBody = 512 * 1024;
    double rate = 20;
    double burst = 60;
    int threads = 64;
};

// Splits at the last colon, so the host may hold colons itself. The whole port text must be a
// number: in "80x" stoi uses 2 of 3 characters and the length check fails, while an empty or
// overflowing port throws and gives false.
bool SplitListen(const std::string& listen, std::string* host, int* port) {
    const size_t colon = listen.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    *host = listen.substr(0, colon);
    try {
        size_t used = 0;
        *port = std::stoi(listen.substr(colon + 1), &used);
        return used == listen.size() - colon - 1 && *port >= 0 && *port <= 65535;
    } catch (const std::exception&) {
        return false;
    }
}

// What the log may say of the database: never a connection string's password.
std::string DbLabel(const std::string& db) { return db.rfind("sqlite:", 0) == 0 ? db : "postgresql"; }

int Run(const ServerArgs& args) {
    std::string host;
    int port = 0;
    if (!SplitListen(args.listen, &host, &port)) {
        std::cerr << "quirandel server: --listen must be HOST:PORT, not " << args.listen << "\n";
        return 2;
    }
    std::unique_ptr<server::ServerStore> store;
    try {
        store = server::CloudServer::OpenStore(args.db);
    } catch (const server::StoreError& e) {
        std::cerr << "quirandel server: " << e.what() << "\n";
        return 1;
    }
    server::CloudServer::Limits limits;
    limits.maxBodyBytes = args.maxBody;
    limits.requestsPerSecond = args.rate;
    limits.burst = args.burst;
    limits.threads = args.threads;
    server::CloudServer service(std::move(store), limits);
    std::string error;
    if (!service.Bind(host, port, &error)) {
        std::cerr << "quirandel server: " << error << "\n";
        return 1;
    }
    // SIGINT and SIGTERM stop the service cleanly from a thread of their own.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // sigwait() needs these signals blocked, and threads started from here on inherit the mask.
    // Otherwise SIGINT could end the process before Stop() is called.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::thread waiter([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        service.Stop();
    });
    std::cout << "quirandel-server listening on http://" << host << ":" << service.port() << " ("
              << DbLabel(args.db) << ")" << std::endl;
    service.Run();
    // Run() may return with no signal received and the waiter still in sigwait(); this wakes it so
    // that join() can return.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    std::cout << "quirandel-server stopped" << std::endl;
    return 0;
}

}  // namespace

void AddServerCommand(CLI::App& cli, int& exitCode) {
    // Options are written here during parsing, after this function has returned; the callback's
    // copy of the pointer keeps them alive. exitCode is held by reference and must outlive the
    // parse.
    auto args = std::make_shared<ServerArgs>();
    CLI::App* cmd =
        cli.add_subcommand("server", "Run quirandel-server, the cloud-save and leaderboard service");
    cmd->add_option("--db", args->db, "sqlite:FILE, or a PostgreSQL connection string postgresql://...")
        ->capture_default_str();
    cmd->add_option("--listen", args->listen, "HOST:PORT to listen on (port 0 picks a free one)")
        ->capture_default_str();
    cmd->add_option("--max-body", args->maxBody, "Largest request body in bytes")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    cmd->add_option("--rate", args->rate, "Requests a second allowed per client address")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    cmd->add_option("--burst", args->burst, "Requests allowed at once per client address")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    cmd->add_option("--threads", args->threads, "Requests served at once")
        ->check(CLI::Range(1, 1024))
        ->capture_default_str();
    cmd->callback([args, &exitCode] { exitCode = Run(*args); });
}

}  // namespace quirandel::app
