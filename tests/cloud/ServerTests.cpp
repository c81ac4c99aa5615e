/*
 * Drives a cloud server over HTTP and checks the status codes and JSON of its accounts, versioned
 * saves and leaderboards. The ServerTest cases run once per database kind: SetUp starts a server
 * and a client, and Call, SignUp and Put wrap the requests, with the token from SignUp passed on
 * to each call that needs an account. The tests outside that fixture start an SQLite server of
 * their own, because they need special limits or must read the database file directly.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "tests/cloud/CloudTestServer.h"

using cloudtest::TestServer;
using nlohmann::json;

namespace {

struct Answer {
    int status = 0;
    json body;
};

class ServerTest : public ::testing::TestWithParam<TestServer::Db> {
protected:
    void SetUp() override {
        std::string why;
        server = TestServer::Start(GetParam(), &why);
        // A database that can't be started here skips the test instead of failing it. GTEST_SKIP
        // returns at once, so http stays null and the test body does not run.
        if (!server) GTEST_SKIP() << why;
        http = server->Client();
    }

    // A null body is sent as empty text, while json::object() is sent as "{}". The logout call
    // uses the second form, the GET calls the first.
    Answer Call(const std::string& method, const std::string& path, const json& body = nullptr,
                const std::string& token = {}) {
        engine::HttpTransport::Response r =
            http->Send({method, path, body.is_null() ? "" : body.dump(), token});
        // With exceptions turned off, an answer that is not JSON becomes a discarded value rather
        // than a throw, so the status can still be checked.
        return {r.status, json::parse(r.body, nullptr, false)};
    }
    // A refused sign-up is recorded as a failure but does not stop the test, since an ASSERT can't
    // be used in a function that returns a value.
    std::string SignUp(const std::string& name, const std::string& password = "a good password") {
        Answer a = Call("POST", "/api/signup", {{"name", name}, {"password", password}});
        EXPECT_EQ(a.status, 201) << a.body.dump();
        return a.body.value("token", "");
    }
    // base is the version the writer believes is stored: 0 for a first save, then the version
    // returned by the last accepted write.
    Answer Put(const std::string& token, int64_t base, const std::string& data) {
        return Call("PUT", "/api/saves/Quirandel", {{"base", base}, {"device", "d1"}, {"data", data}}, token);
    }

    std::unique_ptr<TestServer> server;
    std::unique_ptr<engine::HttpTransport> http;
};

}  // namespace

TEST_P(ServerTest, accountsSignUpLogInAndARevokedTokenIsRefused) {
    const std::string first = SignUp("Ana");
    ASSERT_EQ(first.size(), 64u);
    EXPECT_EQ(Call("GET", "/api/me", nullptr, first).body["name"], "Ana");

    EXPECT_EQ(Call("POST", "/api/signup", {{"name", "Ana"}, {"password", "another password"}}).status, 409);
    EXPECT_EQ(Call("POST", "/api/login", {{"name", "Ana"}, {"password", "wrong password"}}).status, 401);
    // An unknown name gets the same 401 as a wrong password, so the status does not tell whether
    // the account exists.
    EXPECT_EQ(Call("POST", "/api/login", {{"name", "Nobody"}, {"password", "a good password"}}).status, 401);
    Answer login = Call("POST", "/api/login", {{"name", "Ana"}, {"password", "a good password"}});
    ASSERT_EQ(login.status, 200);
    const std::string second = login.body["token"];
    EXPECT_NE(second, first);

    // Logging out ends only the token that asked for it; the second login of the same account goes
    // on working.
    EXPECT_EQ(Call("POST", "/api/logout", json::object(), first).status, 200);
    EXPECT_EQ(Call("GET", "/api/me", nullptr, first).status, 401);
    EXPECT_EQ(Call("GET", "/api/me", nullptr, second).status, 200);
    EXPECT_EQ(Call("GET", "/api/saves/Quirandel").status, 401);
    EXPECT_EQ(Call("GET", "/api/me", nullptr, std::string(64, '0')).status, 401);
}

TEST_P(ServerTest, badRequestsGetClearErrorsAndChangeNothing) {
    struct Case {
        const char* name;
        std::string method, path, body;
        int status;
    };
    const std::string token = SignUp("Bia");
    // Bodies are raw text here, because several cases need JSON that Call could not build, such as
    // a cut-off object. Every request carries a valid token, so a 401 can't take the place of the
    // expected 400 or 404.
    const std::vector<Case> cases = {
        {"notJson", "POST", "/api/signup", "{\"name\":", 400},
        {"notAnObject", "POST", "/api/signup", "[1,2]", 400},
        {"nameNotText", "POST", "/api/signup", R"({"name":5,"password":"a good password"})", 400},
        {"emptyName", "POST", "/api/signup", R"({"name":"","password":"a good password"})", 400},
        {"controlInName", "POST", "/api/signup", "{\"name\":\"a\\u0001b\",\"password\":\"a good password\"}",
         400},
        {"longName", "POST", "/api/signup",
         R"({"name":")" + std::string(33, 'x') + R"(","password":"a good password"})", 400},
        {"shortPassword", "POST", "/api/signup", R"({"name":"Caio","password":"short"})", 400},
        {"saveWithoutBase", "PUT", "/api/saves/Quirandel", R"({"device":"d","data":"{}"})", 400},
        {"negativeBase", "PUT", "/api/saves/Quirandel", R"({"base":-1,"device":"d","data":"{}"})", 400},
        {"unknownBoard", "POST", "/api/leaderboards/money", R"({"score":1})", 404},
        {"negativeScore", "POST", "/api/leaderboards/level", R"({"score":-4})", 400},
        {"fractionalScore", "POST", "/api/leaderboards/level", R"({"score":1.5})", 400},
        {"unknownAddress", "GET", "/api/nothing", "", 404},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::HttpTransport::Response r = http->Send({c.method, c.path, c.body, token});
        EXPECT_EQ(r.status, c.status);
        json body = json::parse(r.body, nullptr, false);
        // Looking up a key throws on an array or a discarded value, so the shape is settled before
        // "error" is read.
        ASSERT_TRUE(body.is_object()) << r.body;
        EXPECT_TRUE(body["error"].is_string() && !body["error"].get<std::string>().empty()) << r.body;
    }
    // Version 0 shows that neither refused PUT stored a save, and the 401 shows that the refused
    // sign-up left no account for Caio.
    EXPECT_EQ(Call("GET", "/api/saves/Quirandel", nullptr, token).body["version"], 0);
    EXPECT_EQ(Call("POST", "/api/login", {{"name", "Caio"}, {"password", "short"}}).status, 401);
}

TEST_P(ServerTest, aWriteNamesTheVersionItReplacesAndAStaleOneGetsBothVersions) {
    const std::string token = SignUp("Davi");
    Answer empty = Call("GET", "/api/saves/Quirandel", nullptr, token);
    EXPECT_EQ(empty.body["version"], 0);
    EXPECT_EQ(empty.body["data"], "");

    // The first write names base 0 and makes version 1. A second write on base 0 is then stale: it
    // gets 409 with the stored version under "current" and its own data under "yours". Naming base
    // 1 makes version 2.
    EXPECT_EQ(Put(token, 0, "{\"a\":1}").body["version"], 1);
    Answer stale = Put(token, 0, "{\"a\":2}");
    ASSERT_EQ(stale.status, 409);
    EXPECT_EQ(stale.body["current"]["version"], 1);
    EXPECT_EQ(stale.body["current"]["data"], "{\"a\":1}");
    EXPECT_EQ(stale.body["yours"]["data"], "{\"a\":2}");
    EXPECT_EQ(Put(token, 1, "{\"a\":3}").body["version"], 2);
    EXPECT_EQ(Call("GET", "/api/saves/Quirandel", nullptr, token).body["data"], "{\"a\":3}");

    // Another account's save is its own.
    const std::string other = SignUp("Eva");
    EXPECT_EQ(Call("GET", "/api/saves/Quirandel", nullptr, other).body["version"], 0);
}

TEST_P(ServerTest, ofManyWritersOfOneVersionExactlyOneWins) {
    const std::string token = SignUp("Fabio");
    // This makes version 1, the base that all eight threads then name, so they compete for the
    // same step from 1 to 2.
    ASSERT_EQ(Put(token, 0, "start").status, 200);
    std::atomic<int> written{0}, stale{0};
    std::vector<std::thread> writers;
    for (int i = 0; i < 8; ++i) {
        writers.emplace_back([&, i] {
            // Each thread has a client of its own, so the requests meet in the server and not in a
            // shared connection.
            auto client = server->Client();
            engine::HttpTransport::Response r =
                client->Send({"PUT", "/api/saves/Quirandel",
                              json{{"base", 1}, {"device", "d"}, {"data", std::to_string(i)}}.dump(), token});
            // Every status other than 200 lands in stale, so the two counters always add up to the
            // eight writers.
            ++(r.status == 200 ? written : stale);
        });
    }
    for (auto& t : writers) t.join();
    EXPECT_EQ(written.load(), 1);
    EXPECT_EQ(stale.load(), 7);
    // Version 2 confirms that one write was applied; a second accepted one would have moved it to
    // 3.
    EXPECT_EQ(Call("GET", "/api/saves/Quirandel", nullptr, token).body["version"], 2);
}

TEST_P(ServerTest, leaderboardsKeepEachPlayersBestAndRankThem) {
    const std::string a = SignUp("Gil"), b = SignUp("Hana"), c = SignUp("Iara");
    auto post = [&](const std::string& t, const char* board, int64_t s) {
        return Call("POST", std::string("/api/leaderboards/") + board, {{"score", s}}, t);
    };
    EXPECT_EQ(post(a, "level", 5).body["best"], 5);
    EXPECT_EQ(post(a, "level", 3).body["best"], 5);  // a lower score never replaces the best
    post(b, "level", 9);
    // Hana has 9, and Gil and Iara both have 5, so only one score is higher than Iara's and her
    // rank is 2.
    Answer third = post(c, "level", 5);
    EXPECT_EQ(third.body["rank"], 2);  // equal scores share a rank
    post(a, "entregas", 40);

    Answer top = Call("GET", "/api/leaderboards/level", nullptr, a);
    ASSERT_EQ(top.status, 200);
    ASSERT_EQ(top.body["entries"].size(), 3u);
    EXPECT_EQ(top.body["entries"][0]["name"], "Hana");
    EXPECT_EQ(top.body["entries"][0]["rank"], 1);
    EXPECT_EQ(top.body["entries"][1]["name"], "Gil");  // reached 5 first
    EXPECT_EQ(top.body["entries"][1]["score"], 5);
    EXPECT_EQ(top.body["entries"][2]["rank"], 2);
    EXPECT_EQ(top.body["own"]["rank"], 2);
    // Hana never posted to this board, so her own entry is null rather than a rank with score 0.
    Answer deliveries = Call("GET", "/api/leaderboards/entregas?limit=1", nullptr, b);
    ASSERT_EQ(deliveries.body["entries"].size(), 1u);
    EXPECT_EQ(deliveries.body["entries"][0]["score"], 40);
    EXPECT_TRUE(deliveries.body["own"].is_null());
}

TEST(ServerTopTest, theTopIsCutAtTheServersLimitWhateverTheClientAsks) {
    quirandel::server::CloudServer::Limits limits = TestServer::Generous();
    limits.topLimit = 3;
    std::string why;
    auto server = TestServer::Start(TestServer::Db::Sqlite, &why, limits);
    ASSERT_TRUE(server) << why;
    auto http = server->Client();
    std::string token;
    // Five players post 0, 1, 2, 3 and 4. With a limit of 3 the list holds 4, 3 and 2, which makes
    // entries[2] the score 2.
    for (int i = 0; i < 5; ++i) {
        engine::HttpTransport::Response r =
            http->Send({"POST",
                        "/api/signup",
                        json{{"name", "p" + std::to_string(i)}, {"password", "a good password"}}.dump(),
                        {}});
        token = json::parse(r.body)["token"];
        http->Send({"POST", "/api/leaderboards/entregas", json{{"score", i}}.dump(), token});
    }
    // The cut applies both when no limit is asked for and when the limit asked for is above the
    // server's.
    for (const char* query : {"", "?limit=1000"}) {
        json top = json::parse(
            http->Send({"GET", std::string("/api/leaderboards/entregas") + query, "", token}).body);
        ASSERT_EQ(top["entries"].size(), 3u) << query;
        EXPECT_EQ(top["entries"][0]["score"], 4);
        EXPECT_EQ(top["entries"][2]["score"], 2);
    }
    EXPECT_EQ(http->Send({"GET", "/api/leaderboards/entregas?limit=x", "", token}).status, 400);
}

// Names and save data full of quotes and SQL must come back exactly as sent. The later reads of
// accounts, saves and scores would fail if any of that text had been run as a statement.
TEST_P(ServerTest, sqlTextInNamesAndBodiesIsStoredAsTextAndRunsNothing) {
    const std::vector<std::string> names = {"x'); DROP TABLE accounts;--", "\" OR 1=1 --",
                                            "Robert'; DELETE FROM saves;"};
    std::vector<std::string> tokens;
    for (const std::string& n : names) tokens.push_back(SignUp(n));
    const std::string data = "{\"dadosPlayer\":\"'); DROP TABLE saves; --\"}";
    ASSERT_EQ(Put(tokens[0], 0, data).status, 200);
    EXPECT_EQ(Call("POST", "/api/login", {{"name", "' OR '1'='1"}, {"password", "' OR '1'='1"}}).status, 401);
    // The scores are 10, 11 and 12 in the order of names, so names[2] must lead the board.
    for (size_t i = 0; i < tokens.size(); ++i)
        Call("POST", "/api/leaderboards/level", {{"score", 10 + i}}, tokens[i]);

    EXPECT_EQ(Call("GET", "/api/saves/Quirandel", nullptr, tokens[0]).body["data"], data);
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(Call("GET", "/api/me", nullptr, tokens[i]).body["name"], names[i]);
    Answer top = Call("GET", "/api/leaderboards/level", nullptr, tokens[0]);
    ASSERT_EQ(top.body["entries"].size(), 3u);
    EXPECT_EQ(top.body["entries"][0]["name"], names[2]);
    // The escapes decode to a quote, semicolons and spaces after "level". The whole text is taken
    // as a board name, and no such board exists.
    EXPECT_EQ(
        Call("GET", "/api/leaderboards/level%27%3B%20DROP%20TABLE%20scores%3B--", nullptr, tokens[0]).status,
        404);
}

INSTANTIATE_TEST_SUITE_P(Databases, ServerTest,
                         ::testing::Values(TestServer::Db::Sqlite, TestServer::Db::Postgres),
                         [](const auto& info) { return std::string(cloudtest::DbName(info.param)); });

TEST(ServerLimitsTest, aLargeBodyAndTooManyRequestsAreRefused) {
    quirandel::server::CloudServer::Limits limits;
    limits.maxBodyBytes = 1024;
    // At 0.001 requests per second a new request is earned only every 1000 seconds, so the burst
    // of 3 is all this test gets, however slowly it runs.
    limits.requestsPerSecond = 0.001;
    limits.burst = 3;
    std::string why;
    auto server = TestServer::Start(TestServer::Db::Sqlite, &why, limits);
    ASSERT_TRUE(server) << why;
    auto http = server->Client();
    // The 2000-character name alone takes the body past the 1024-byte limit.
    engine::HttpTransport::Response big = http->Send(
        {"POST", "/api/login", json{{"name", std::string(2000, 'x')}, {"password", "p"}}.dump(), {}});
    EXPECT_EQ(big.status, 413);
    std::vector<int> statuses;
    for (int i = 0; i < 3; ++i) statuses.push_back(http->Send({"GET", "/api/me", "", {}}).status);
    // A 401 means the request got past the limiter and was refused only for having no token; the
    // fourth one stops at the limiter with 429.
    EXPECT_EQ(statuses, (std::vector<int>{401, 401, 401}));  // the refused large body did not count
    engine::HttpTransport::Response limited = http->Send({"GET", "/api/me", "", {}});
    EXPECT_EQ(limited.status, 429);
    EXPECT_NE(limited.body.find("too many requests"), std::string::npos);
}

TEST(ServerPasswordTest, theDatabaseKeepsOnlyASaltedArgon2idHashAndTokenDigests) {
    std::string why;
    auto server = TestServer::Start(TestServer::Db::Sqlite, &why);
    ASSERT_TRUE(server) << why;
    auto http = server->Client();
    std::vector<std::string> tokens;
    // Both accounts use the same password, which is what makes the comparison of their hashes
    // below mean something.
    for (const char* name : {"Jo", "Lu"}) {
        engine::HttpTransport::Response r = http->Send(
            {"POST", "/api/signup", json{{"name", name}, {"password", "same password"}}.dump(), {}});
        tokens.push_back(json::parse(r.body)["token"]);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((server->dir() / "server.db").c_str(), &db), SQLITE_OK);
    std::vector<std::string> hashes, stored;
    // SQLite calls this once per row with the single selected column in values[0]; returning 0
    // asks for the next row.
    auto collect = [](void* out, int, char** values, char**) {
        static_cast<std::vector<std::string>*>(out)->push_back(values[0]);
        return 0;
    };
    sqlite3_exec(db, "SELECT password_hash FROM accounts", collect, &hashes, nullptr);
    sqlite3_exec(db, "SELECT token_hash FROM tokens", collect, &stored, nullptr);
    sqlite3_close(db);
    ASSERT_EQ(hashes.size(), 2u);
    for (const std::string& h : hashes) {
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(h.rfind("$argon2id$", 0), 0u) << h;
        EXPECT_EQ(h.find("same password"), std::string::npos);
    }
    EXPECT_NE(hashes[0], hashes[1]);  // salted: one password, two hashes
    // The count comes first, because an empty list would let the search below pass without proving
    // anything.
    ASSERT_EQ(stored.size(), 2u);
    for (const std::string& t : tokens) {
        EXPECT_EQ(std::find(stored.begin(), stored.end(), t), stored.end());
    }
}
