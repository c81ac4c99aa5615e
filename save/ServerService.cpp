/*
 * Turns cloud saves and leaderboards into HTTP requests with JSON bodies and turns the answers
 * back into result structs. Instance calls go through Send, which attaches the stored token;
 * signing up, logging in and logging out take their transport as an argument, so they work without
 * an instance. Failed requests are put into words by Why. A save is guarded by its version number:
 * Open reports the head, and Commit names the version it builds on.
 */
#include "save/ServerService.h"

#include <nlohmann/json.hpp>

namespace Save {

namespace {

using nlohmann::json;

// Compact output; invalid UTF-8 in a string becomes the replacement character, where the library's
// default handler would throw.
std::string Dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

// What went wrong with an answer, in words for the player and the log.
std::string Why(const engine::HttpTransport::Response& r) {
    if (r.status == 0) return "the server can't be reached (" + r.error + ")";
    // Parsing without exceptions yields a discarded value for a body that isn't JSON. That is no
    // object, so such an answer falls through to the bare status message.
    json j = json::parse(r.body, nullptr, false);
    if (j.is_object() && j["error"].is_string())
        return j["error"].get<std::string>() + " (HTTP " + std::to_string(r.status) + ")";
    return "the server answered HTTP " + std::to_string(r.status);
}

std::optional<json> Object(const engine::HttpTransport::Response& r) {
    json j = json::parse(r.body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

// Checks the required fields before assigning, so a false return leaves `v` untouched. A device
// that isn't a string reads as empty and doesn't reject the version.
bool ReadVersion(const json& j, CloudVersion* v) {
    if (!j.is_object() || !j["version"].is_number_integer() || !j["data"].is_string()) return false;
    v->version = j["version"].get<int64_t>();
    v->device = j["device"].is_string() ? j["device"].get<std::string>() : std::string();
    v->data = j["data"].get<std::string>();
    return true;
}

}  // namespace

ServerService::ServerService(std::unique_ptr<engine::HttpTransport> http, std::string url, std::string token,
                             std::string device)
    : http_(std::move(http)), url_(std::move(url)), token_(std::move(token)), device_(std::move(device)) {}

std::string ServerService::Describe() const { return "quirandel-server " + url_; }

engine::HttpTransport::Response ServerService::Send(const std::string& method, const std::string& path,
                                                    const std::string& body) {
    return http_->Send({method, path, body, token_});
}

bool ServerService::SignIn(std::string* error) {
    // An empty token fails here without a request.
    if (token_.empty()) {
        if (error) *error = "no sign-in token: run `quirandel cloud login`";
        return false;
    }
    engine::HttpTransport::Response r = Send("GET", "/api/me");
    if (r.status == 200) return true;
    if (error) *error = Why(r);
    return false;
}

CloudService::Opened ServerService::Open(const std::string& name) {
    Opened opened;
    engine::HttpTransport::Response r = Send("GET", "/api/saves/" + name);
    std::optional<json> j = r.status == 200 ? Object(r) : std::nullopt;
    if (!j || !ReadVersion(*j, &opened.head)) {
        // Status 200 can still fail, when the body lacks a readable version, so it gets its own
        // message: Why would only report HTTP 200.
        opened.error = r.status == 200 ? "the server's answer is not a saved game" : Why(r);
        return opened;
    }
    opened.ok = true;
    return opened;
}

// Sends `base` so the server can compare it with its own head. With base 7, a 200 carrying version
// 8 gives Written and 8; a 409 whose `current` holds version 9 gives Stale, with that save in
// `c.current` for the caller to weigh. A 409 without a readable `current` ends as an error.
CloudService::Committed ServerService::Commit(const std::string& name, int64_t base,
                                              const std::string& data) {
    Committed c;
    engine::HttpTransport::Response r =
        Send("PUT", "/api/saves/" + name, Dump({{"base", base}, {"device", device_}, {"data", data}}));
    std::optional<json> j = Object(r);
    if (r.status == 200 && j && (*j)["version"].is_number_integer()) {
        c.status = Committed::Status::Written;
        c.version = (*j)["version"].get<int64_t>();
    } else if (r.status == 409 && j && ReadVersion((*j)["current"], &c.current)) {
        c.status = Committed::Status::Stale;
    } else {
        c.error = Why(r);
    }
    return c;
}

// Uses the head's version as base, not the chosen one's, because the write has to follow what the
// server holds. The result can still be Stale, as with any Commit.
CloudService::Committed ServerService::Settle(const std::string& name, const CloudVersion& head,
                                              const CloudVersion& chosen) {
    // The server never opens with a conflict; should one be settled, the chosen text is written.
    return Commit(name, head.version, chosen.data);
}

bool ServerService::PostScore(const std::string& board, int64_t score, std::string* error) {
    engine::HttpTransport::Response r = Send("POST", "/api/leaderboards/" + board, Dump({{"score", score}}));
    if (r.status == 200) return true;
    if (error) *error = Why(r);
    return false;
}

LeaderboardPage ServerService::Scores(const std::string& board, int limit) {
    LeaderboardPage page;
    engine::HttpTransport::Response r =
        Send("GET", "/api/leaderboards/" + board + "?limit=" + std::to_string(limit));
    std::optional<json> j = r.status == 200 ? Object(r) : std::nullopt;
    // Indexing a mutable object with an absent key inserts null, so a missing `entries` fails the
    // array test without throwing.
    if (!j || !(*j)["entries"].is_array()) {
        page.error = r.status == 200 ? "the server's answer is not a leaderboard" : Why(r);
        return page;
    }
    auto entry = [](const json& e) {
        LeaderboardEntry out;
        if (e["rank"].is_number_integer()) out.rank = e["rank"].get<int64_t>();
        if (e["name"].is_string()) out.name = e["name"].get<std::string>();
        if (e["score"].is_number_integer()) out.score = e["score"].get<int64_t>();
        return out;
    };
    // Elements that aren't objects are skipped, so the page can hold fewer entries than the answer
    // did.
    for (const json& e : (*j)["entries"])
        if (e.is_object()) page.entries.push_back(entry(e));
    // `own` stays at its default when the answer has no such object, and the page still counts as
    // ok.
    if ((*j)["own"].is_object()) page.own = entry((*j)["own"]);
    page.ok = true;
    return page;
}

// Returns an empty string on failure. Both 200 and 201 count as success, but only with a string
// token in the body.
std::string ServerService::SignUpOrLogIn(engine::HttpTransport& http, bool signUp, const std::string& name,
                                         const std::string& password, std::string* error) {
    engine::HttpTransport::Response r = http.Send(
        {"POST", signUp ? "/api/signup" : "/api/login", Dump({{"name", name}, {"password", password}}), {}});
    std::optional<json> j = Object(r);
    if ((r.status == 200 || r.status == 201) && j && (*j)["token"].is_string())
        return (*j)["token"].get<std::string>();
    if (error) *error = Why(r);
    return std::string();
}

// Takes the token explicitly, since a static call has no stored one to send.
bool ServerService::LogOut(engine::HttpTransport& http, const std::string& token, std::string* error) {
    engine::HttpTransport::Response r = http.Send({"POST", "/api/logout", "{}", token});
    if (r.status == 200) return true;
    if (error) *error = Why(r);
    return false;
}

}  // namespace Save
