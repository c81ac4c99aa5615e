#pragma once
#include <atomic>
#include <memory>
#include <string>

#include "server/ServerStore.h"

namespace httplib {
class Server;
class Request;
class Response;
}  // namespace httplib

namespace quirandel::server {

class RateLimiter;

// quirandel-server: accounts, the saved game with optimistic concurrency and the two
// leaderboards over HTTP with JSON bodies. Meant to sit behind a TLS proxy.
//
//   POST /api/signup {name, password}        -> 201 {token}
//   POST /api/login {name, password}         -> 200 {token}
//   POST /api/logout                          -> 200 (the token is revoked)
//   GET  /api/me                              -> {name}
//   GET  /api/saves/NAME                      -> {version, device, data} (version 0: none yet)
//   PUT  /api/saves/NAME {base, device, data} -> {version}, or 409 {error, current, yours}
//   POST /api/leaderboards/BOARD {score}      -> {best, rank}
//   GET  /api/leaderboards/BOARD?limit=N      -> {board, entries: [{rank, name, score}], own}
// Boards: "level" and "entregas". Errors are {error: text} with a 4xx or 5xx status.
class CloudServer {
public:
    struct Limits {
        size_t maxBodyBytes = 512 * 1024;
        double requestsPerSecond = 20;  // per client address, refilled continuously
        double burst = 60;
        int topLimit = 100;
        int threads = 64;  // requests served at once (a kept-alive connection holds one)
    };

    // "sqlite:FILE" or a PostgreSQL connection string ("postgresql://..." or "postgres://...").
    // Throws StoreError when the database can't be opened.
    static std::unique_ptr<ServerStore> OpenStore(const std::string& db);

    CloudServer(std::unique_ptr<ServerStore> store, Limits limits);
    ~CloudServer();

    // Binds; port 0 picks a free one. False and `error` when it can't.
    bool Bind(const std::string& host, int port, std::string* error);
    int port() const { return port_; }
    // Serves until Stop() (from any thread).
    void Run();
    // Whether Run() is serving (Stop() before that has no effect).
    bool running() const;
    void Stop();

private:
    void Routes();
    bool Allowed(const httplib::Request& req, httplib::Response& res);
    std::optional<int64_t> Account(const httplib::Request& req, httplib::Response& res);
    void SignUp(const httplib::Request& req, httplib::Response& res);
    void LogIn(const httplib::Request& req, httplib::Response& res);
    void LogOut(const httplib::Request& req, httplib::Response& res);
    void Me(const httplib::Request& req, httplib::Response& res);
    void GetSave(const httplib::Request& req, httplib::Response& res);
    void PutSave(const httplib::Request& req, httplib::Response& res);
    void PostScore(const httplib::Request& req, httplib::Response& res);
    void GetBoard(const httplib::Request& req, httplib::Response& res);

    std::unique_ptr<ServerStore> store_;
    Limits limits_;
    std::unique_ptr<httplib::Server> http_;
    std::unique_ptr<RateLimiter> rate_;
    int port_ = 0;
};

}  // namespace quirandel::server
