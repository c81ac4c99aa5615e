/*
 * Answers the HTTP API by checking each request, calling the store and turning the outcome into
 * JSON. Routes() wraps every handler in Guarded(), so the rate limit comes first and a StoreError
 * ends as a 503. Except for sign-up and login, handlers call Account() to turn the bearer token
 * into an account id before anything else. When Body(), TextField() or Account() comes back empty,
 * the error reply is already written and the caller must return at once. Worker threads share the
 * store and the rate limiter. Bind() has to succeed before Run().
 */
#include "server/CloudServer.h"

#include <httplib.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <regex>

#include "server/PasswordHash.h"
#include "server/PostgresStore.h"
#include "server/RateLimiter.h"
#include "server/SqliteStore.h"

namespace quirandel::server {

namespace {

using nlohmann::json;

// The sizes count bytes, not characters: 16 two-byte letters fill a name.
constexpr size_t kMaxName = 32;
constexpr size_t kMinPassword = 8;
constexpr size_t kMaxPassword = 1024;
constexpr size_t kMaxDevice = 64;
// 9007199254740992; up to there a double holds every whole number exactly, so a JSON reader that
// uses doubles loses nothing.
constexpr int64_t kMaxScore = int64_t(1) << 53;

void Reply(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

void Fail(httplib::Response& res, int status, const std::string& why) {
    Reply(res, status, {{"error", why}});
}

// The body as a JSON object, or a 400 reply.
std::optional<json> Body(const httplib::Request& req, httplib::Response& res) {
    json body = json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        Fail(res, 400, "the body must be a JSON object");
        return std::nullopt;
    }
    return body;
}

std::optional<std::string> TextField(const json& body, const char* key, httplib::Response& res) {
    auto it = body.find(key);
    if (it == body.end() || !it->is_string()) {
        Fail(res, 400, std::string("\"") + key + "\" must be a text");
        return std::nullopt;
    }
    return it->get<std::string>();
}

// Names: 1 to 32 bytes of valid UTF-8 without control characters or surrounding spaces.
bool ValidName(const std::string& name) {
    if (name.empty() || name.size() > kMaxName || name.front() == ' ' || name.back() == ' ') return false;
    // unsigned char matters: as a signed char, a UTF-8 byte such as 0xC3 would be negative and
    // count as a control character.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return false;
    // dump() without a handler throws on invalid UTF-8, which makes it the encoding check; the
    // text it makes is thrown away.
    try {
        (void)json(name).dump();
    } catch (const json::exception&) {
        return false;
    }
    return true;
}

// The routes accept any name that fits their pattern, so this is what keeps scores out of other
// boards.
bool KnownBoard(const std::string& board) { return board == "level" || board == "entregas"; }

std::string BearerToken(const httplib::Request& req) {
    const std::string header = req.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    // rfind() from position 0 tests only the start. A missing header or another scheme gives an
    // empty token, which Account() rejects without asking the store.
    return header.rfind(prefix, 0) == 0 ? header.substr(prefix.size()) : std::string();
}

json SaveJson(const StoredSave& s) {
    return {{"version", s.version}, {"device", s.device}, {"data", s.data}};
}

}  // namespace

std::unique_ptr<ServerStore> CloudServer::OpenStore(const std::string& db) {
    if (db.rfind("sqlite:", 0) == 0) {
        // The prefix is 7 characters, so sqlite:data/a.db opens data/a.db. The PostgreSQL forms
        // below keep their scheme, which is part of the connection string.
        std::string file = db.substr(7);
        if (file.empty()) throw StoreError("sqlite: no file named after \"sqlite:\"");
        return std::make_unique<SqliteStore>(file);
    }
    if (db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0)
        return std::make_unique<PostgresStore>(db);
    throw StoreError("--db must be sqlite:FILE or postgresql://...: " + db);
}

CloudServer::CloudServer(std::unique_ptr<ServerStore> store, Limits limits)
    : store_(std::move(store)),
      limits_(limits),
      http_(std::make_unique<httplib::Server>()),
      rate_(std::make_unique<RateLimiter>(limits.requestsPerSecond, limits.burst)) {
    PasswordHash::Init();
    http_->set_payload_max_length(limits_.maxBodyBytes);
    http_->set_read_timeout(10, 0);
    http_->set_write_timeout(10, 0);
    // An idle kept-alive connection occupies a worker thread, so it is dropped after 2 seconds to
    // free the thread for others.
    http_->set_keep_alive_timeout(2);
    http_->set_tcp_nodelay(true);
    // At least one worker, even if the limit is 0 or negative. httplib takes ownership of the pool
    // that the lambda makes.
    const int threads = std::max(1, limits_.threads);
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    Routes();
}

CloudServer::~CloudServer() { Stop(); }

bool CloudServer::Bind(const std::string& host, int port, std::string* error) {
    // bind_to_any_port() returns the port it picked or a negative number, bind_to_port() only a
    // bool; both end up as one port number, with -1 for failure.
    port_ = port == 0 ? http_->bind_to_any_port(host.c_str())
                      : (http_->bind_to_port(host.c_str(), port) ? port : -1);
    if (port_ <= 0) {
        if (error) *error = "cannot listen on " + host + ":" + std::to_string(port);
        return false;
    }
    return true;
}

void CloudServer::Run() { http_->listen_after_bind(); }

bool CloudServer::running() const { return http_->is_running(); }

void CloudServer::Stop() {
    if (http_) http_->stop();
}

// Wraps a handler with the rate limit and turns a failing database into a 503.
template <typename Handler>
static httplib::Server::Handler Guarded(CloudServer* self,
                                        bool (CloudServer::*allowed)(const httplib::Request&,
                                                                     httplib::Response&),
                                        Handler handler) {
    // The handlers are private, so they come in as member pointers formed in Routes(), where they
    // are accessible. Keeping self is sound because the server that stores this lambda belongs to
    // that object.
    return [self, allowed, handler](const httplib::Request& req, httplib::Response& res) {
        if (!(self->*allowed)(req, res)) return;
        try {
            (self->*handler)(req, res);
        } catch (const StoreError& e) {
            std::fprintf(stderr, "quirandel-server: %s\n", e.what());
            Fail(res, 503, "the server's database failed; try again later");
        }
    };
}

void CloudServer::Routes() {
    http_->Post("/api/signup", Guarded(this, &CloudServer::Allowed, &CloudServer::SignUp));
    http_->Post("/api/login", Guarded(this, &CloudServer::Allowed, &CloudServer::LogIn));
    http_->Post("/api/logout", Guarded(this, &CloudServer::Allowed, &CloudServer::LogOut));
    http_->Get("/api/me", Guarded(this, &CloudServer::Allowed, &CloudServer::Me));
    // The pattern must match the whole path, so a name of 65 characters or one with a dot finds no
    // route and ends as a 404. Handlers read the group as matches[1].
    http_->Get(R"(/api/saves/([A-Za-z0-9_-]{1,64}))",
               Guarded(this, &CloudServer::Allowed, &CloudServer::GetSave));
    http_->Put(R"(/api/saves/([A-Za-z0-9_-]{1,64}))",
               Guarded(this, &CloudServer::Allowed, &CloudServer::PutSave));
    http_->Post(R"(/api/leaderboards/([A-Za-z0-9_-]{1,64}))",
                Guarded(this, &CloudServer::Allowed, &CloudServer::PostScore));
    http_->Get(R"(/api/leaderboards/([A-Za-z0-9_-]{1,64}))",
               Guarded(this, &CloudServer::Allowed, &CloudServer::GetBoard));
    http_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // httplib also calls this for the error statuses that Fail() sets. Without this test a 401
        // or 409 would lose its own text.
        if (!res.body.empty()) return;
        if (res.status == 413) return Fail(res, 413, "the body is too large");
        if (res.status == 404) return Fail(res, 404, "no such address");
        Fail(res, res.status, "the request failed");
    });
}

bool CloudServer::Allowed(const httplib::Request& req, httplib::Response& res) {
    if (rate_->Allow(req.remote_addr)) return true;
    res.set_header("Retry-After", "1");
    Fail(res, 429, "too many requests; slow down");
    return false;
}

std::optional<int64_t> CloudServer::Account(const httplib::Request& req, httplib::Response& res) {
    const std::string token = BearerToken(req);
    std::optional<int64_t> account;
    // Tokens are stored under their digests, so the token is hashed before the lookup. A revoked
    // token is no longer found and looks the same as one never issued.
    if (!token.empty()) account = store_->AccountForToken(PasswordHash::TokenDigest(token));
    if (!account) Fail(res, 401, "not signed in, or the sign-in was revoked: log in again");
    return account;
}

void CloudServer::SignUp(const httplib::Request& req, httplib::Response& res) {
    auto body = Body(req, res);
    if (!body) return;
    auto name = TextField(*body, "name", res);
    if (!name) return;
    auto password = TextField(*body, "password", res);
    if (!password) return;
    if (!ValidName(*name))
        return Fail(res, 400, "a name has 1 to 32 bytes, no control characters and no spaces at either end");
    if (password->size() < kMinPassword || password->size() > kMaxPassword)
        return Fail(res, 400, "a password has 8 to 1024 bytes");
    // Hashing is slow and heavy on memory, so it comes after the cheap checks.
    const std::string hash = PasswordHash::Hash(*password);
    if (hash.empty()) return Fail(res, 503, "the server is out of memory; try again later");
    int64_t id = 0;
    // No lookup comes before this call, which leaves no gap between a check and the insert in
    // which another sign-up could take the name.
    if (!store_->CreateAccount(*name, hash, &id)) return Fail(res, 409, "that name is taken");
    const std::string token = PasswordHash::NewToken();
    store_->AddToken(id, PasswordHash::TokenDigest(token));
    Reply(res, 201, {{"token", token}, {"name", *name}});
}

void CloudServer::LogIn(const httplib::Request& req, httplib::Response& res) {
    auto body = Body(req, res);
    if (!body) return;
    auto name = TextField(*body, "name", res);
    if (!name) return;
    auto password = TextField(*body, "password", res);
    if (!password) return;
    // SignUp() accepts no password over the limit, so the lookup is skipped and the reply is the
    // same 401 as for a wrong one.
    auto account = password->size() <= kMaxPassword ? store_->FindAccount(*name) : std::nullopt;
    if (!account || !PasswordHash::Verify(account->second, *password))
        return Fail(res, 401, "wrong name or password");
    const std::string token = PasswordHash::NewToken();
    store_->AddToken(account->first, PasswordHash::TokenDigest(token));
    Reply(res, 200, {{"token", token}, {"name", *name}});
}

void CloudServer::LogOut(const httplib::Request& req, httplib::Response& res) {
    if (!Account(req, res)) return;
    store_->RevokeToken(PasswordHash::TokenDigest(BearerToken(req)));
    Reply(res, 200, {{"revoked", true}});
}

void CloudServer::Me(const httplib::Request& req, httplib::Response& res) {
    auto account = Account(req, res);
    if (!account) return;
    Reply(res, 200, {{"name", store_->AccountName(*account)}});
}

void CloudServer::GetSave(const httplib::Request& req, httplib::Response& res) {
    auto account = Account(req, res);
    if (!account) return;
    std::optional<StoredSave> save = store_->GetSave(*account, req.matches[1]);
    // No save yet is a 200 with a default StoredSave, whose version 0 is what the client sends as
    // the base of its first write.
    Reply(res, 200, SaveJson(save.value_or(StoredSave{})));
}

void CloudServer::PutSave(const httplib::Request& req, httplib::Response& res) {
    auto account = Account(req, res);
    if (!account) return;
    auto body = Body(req, res);
    if (!body) return;
    auto data = TextField(*body, "data", res);
    if (!data) return;
    auto device = TextField(*body, "device", res);
    if (!device) return;
    auto base = body->find("base");
    // An unsigned value above the int64_t range wraps to a negative one, so the same test rejects
    // it.
    if (base == body->end() || !base->is_number_integer() || base->get<int64_t>() < 0)
        return Fail(res, 400, "\"base\" must be the version this write replaces (0 for none)");
    if (device->size() > kMaxDevice) return Fail(res, 400, "a device id has at most 64 bytes");
    SaveWrite w = store_->PutSave(*account, req.matches[1], base->get<int64_t>(), *device, *data);
    if (w.written) return Reply(res, 200, {{"version", w.version}});
    // With version 4 stored, a write based on 3 lands here: current carries version 4 and yours
    // repeats what was sent, so the client can choose between them without another request.
    Reply(res, 409,
          {{"error", "the saved game changed since this device read it"},
           {"current", SaveJson(w.current)},
           {"yours", {{"base", base->get<int64_t>()}, {"device", *device}, {"data", *data}}}});
}

void CloudServer::PostScore(const httplib::Request& req, httplib::Response& res) {
    auto account = Account(req, res);
    if (!account) return;
    const std::string board = req.matches[1];
    if (!KnownBoard(board)) return Fail(res, 404, "no leaderboard named " + board);
    auto body = Body(req, res);
    if (!body) return;
    auto score = body->find("score");
    if (score == body->end() || !score->is_number_integer() || score->get<int64_t>() < 0 ||
        score->get<int64_t>() > kMaxScore)
        return Fail(res, 400, "\"score\" must be a whole number from 0");
    const int64_t best = store_->PostScore(*account, board, score->get<int64_t>());
    std::optional<ScoreEntry> own = store_->Own(board, *account);
    Reply(res, 200, {{"best", best}, {"rank", own ? own->rank : 0}});
}

void CloudServer::GetBoard(const httplib::Request& req, httplib::Response& res) {
    auto account = Account(req, res);
    if (!account) return;
    const std::string board = req.matches[1];
    if (!KnownBoard(board)) return Fail(res, 404, "no leaderboard named " + board);
    int limit = limits_.topLimit;
    if (req.has_param("limit")) {
        try {
            // With topLimit 100, 500 becomes 100 and 0 becomes 1. topLimit must be at least 1, as
            // clamp() needs its lower bound not above the upper. A word, or a number too large for
            // an int, throws and gives a 400.
            limit = std::clamp(std::stoi(req.get_param_value("limit")), 1, limits_.topLimit);
        } catch (const std::exception&) {
            return Fail(res, 400, "\"limit\" must be a whole number");
        }
    }
    json entries = json::array();
    for (const ScoreEntry& e : store_->Top(board, limit))
        entries.push_back({{"rank", e.rank}, {"name", e.name}, {"score", e.score}});
    // Stays null in the reply when the account has no score on this board; otherwise it is filled
    // even if its rank lies beyond limit.
    json own = nullptr;
    if (std::optional<ScoreEntry> o = store_->Own(board, *account))
        own = {{"rank", o->rank}, {"name", o->name}, {"score", o->score}};
    Reply(res, 200, {{"board", board}, {"entries", entries}, {"own", own}});
}

}  // namespace quirandel::server
