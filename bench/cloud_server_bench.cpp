// quirandel-server under load: 100 clients on loopback, each with its own account and
// connection, saving its game (a record-sized JSON text, each write naming the version it
// replaces) or posting a score, as fast as the server answers. Reports requests a second and the
// 99th-percentile latency, on SQLite and, when PostgreSQL can be started here, on PostgreSQL.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "save/SaveJson.h"
#include "tests/cloud/CloudTestServer.h"

namespace {

using cloudtest::TestServer;
using nlohmann::json;

constexpr int kClients = 100;
constexpr int kRequestsPerClient = 20;

// One simulated player. Its version is the one its next save names as the base, 0 until a save has
// succeeded.
struct Client {
    std::unique_ptr<engine::HttpTransport> http;
    std::string token;
    int64_t version = 0;
};

// Runs the load against a fresh server: saves when the flag is true, score posts otherwise. If the
// server cannot start, the benchmark is skipped with the reason instead of failing.
void Load(benchmark::State& state, TestServer::Db db, bool saves) {
    std::string why;
    quirandel::server::CloudServer::Limits limits = TestServer::Generous();
    // More threads than the 100 clients, so they need not wait for one another to get a thread.
    limits.threads = 128;
    auto server = TestServer::Start(db, &why, limits);
    if (!server) {
        state.SkipWithError(why.c_str());
        return;
    }
    std::vector<Client> clients(kClients);
    for (int i = 0; i < kClients; ++i) {
        clients[i].http = server->Client();
        engine::HttpTransport::Response r = clients[i].http->Send(
            {"POST",
             "/api/signup",
             json{{"name", "bench" + std::to_string(i)}, {"password", "a good password"}}.dump(),
             {}});
        clients[i].token = json::parse(r.body)["token"];
    }
    // Every client connects before the clock starts: the figures are of a warm server.
    for (Client& c : clients) c.http->Send({"GET", "/api/me", "", c.token});
    // Written once, outside the timing, since the same record serves every save.
    const std::string record = Save::SaveJson::Write(Save::DadosSave{});
    std::vector<double> latencies;
    long failures = 0;
    double seconds = 0;
    for (auto _ : state) {
        // Each thread writes only to its own slot in these presized vectors, so no lock is needed;
        // they are merged after the join.
        std::vector<std::vector<double>> each(kClients);
        std::vector<long> failed(kClients, 0);
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> threads;
        for (int i = 0; i < kClients; ++i) {
            // The index is captured by value because the loop goes on changing it while the
            // threads run.
            threads.emplace_back([&, i] {
                Client& c = clients[i];
                for (int n = 0; n < kRequestsPerClient; ++n) {
                    const auto t0 = std::chrono::steady_clock::now();
                    engine::HttpTransport::Response r =
                        saves ? c.http->Send(
                                    {"PUT", "/api/saves/Quirandel",
                                     json{{"base", c.version}, {"device", "bench"}, {"data", record}}.dump(),
                                     c.token})
                              : c.http->Send({"POST", "/api/leaderboards/entregas", json{{"score", n}}.dump(),
                                              c.token});
                    // The sample covers building the request body as well as the round trip, but
                    // not parsing the reply.
                    each[i].push_back(
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                            .count());
                    // A failed request still has its latency counted. A failed save leaves the
                    // version alone, so the next one names the same base.
                    if (r.status != 200) {
                        ++failed[i];
                    } else if (saves) {
                        // Carried into the next request and the next iteration; without it, later
                        // saves would name a version already replaced.
                        c.version = json::parse(r.body)["version"];
                    }
                }
            });
        }
        for (auto& t : threads) t.join();
        // Only the span from starting the threads to joining them is summed; merging the samples
        // stays out of the rate.
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        for (int i = 0; i < kClients; ++i) {
            latencies.insert(latencies.end(), each[i].begin(), each[i].end());
            failures += failed[i];
        }
    }
    std::sort(latencies.begin(), latencies.end());
    // Three iterations of 100 clients with 20 requests give 6000 samples, so the index is 6000 *
    // 99 / 100 = 5940 in sorted order.
    const double p99 =
        latencies.empty() ? 0 : latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
    state.counters["per_second"] = static_cast<double>(latencies.size()) / seconds;
    state.counters["p99_ms"] = p99;
    state.counters["median_ms"] = latencies.empty() ? 0 : latencies[latencies.size() / 2];
    state.counters["failed"] = static_cast<double>(failures);
}

void BM_SavesSqlite(benchmark::State& s) { Load(s, TestServer::Db::Sqlite, true); }
void BM_ScoresSqlite(benchmark::State& s) { Load(s, TestServer::Db::Sqlite, false); }
void BM_SavesPostgres(benchmark::State& s) { Load(s, TestServer::Db::Postgres, true); }
void BM_ScoresPostgres(benchmark::State& s) { Load(s, TestServer::Db::Postgres, false); }

}  // namespace

// Real time is used because the requests run in other threads, whose work the main thread's CPU
// time would miss.
BENCHMARK(BM_SavesSqlite)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ScoresSqlite)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_SavesPostgres)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ScoresPostgres)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
