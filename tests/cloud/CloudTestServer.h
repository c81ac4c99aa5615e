/*
 * Starts a real cloud server inside the test process, with its database in a temporary directory,
 * and hands out its address and HTTP clients for it. TestServer::Start picks SQLite or a private
 * PostgreSQL, then Launch opens the store, binds a loopback port and serves from a thread of its
 * own. A database or port that can't be had comes back as null with a reason, so the caller can
 * skip or fail. Kill and Restart form a pair that keeps the database and port across a simulated
 * crash.
 */
#pragma once
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/HttplibTransport.h"
#include "server/CloudServer.h"
#include "tests/platform/TempDir.h"

namespace cloudtest {

// A free loopback port for a PostgreSQL server.
inline int FreePort() {
    // The address is left with port 0, which makes the system pick an unused port, and getsockname
    // reads back which one. The socket is closed before returning so that PostgreSQL can bind the
    // port itself.
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    close(s);
    return ntohs(a.sin_port);
}

// A PostgreSQL server of its own in a temporary directory, started with initdb and pg_ctl as a
// user other than root (nobody, when the tests run as root). Absent when PostgreSQL isn't installed.
class Postgres {
public:
    static std::unique_ptr<Postgres> Start(std::string* why) {
        const std::filesystem::path bin = Bin();
        if (bin.empty()) {
            *why = "PostgreSQL is not installed (initdb and pg_ctl not found); skipping the PostgreSQL cases";
            return nullptr;
        }
        // Owned before Run is tried, so a failed start still goes through the destructor and
        // removes the directory. make_unique can't reach the private constructor.
        auto pg = std::unique_ptr<Postgres>(new Postgres(bin));
        if (!pg->Run(why)) return nullptr;
        return pg;
    }
    ~Postgres() {
        // The server has to stop, and -w waits for it, before its files are removed. The data is
        // thrown away, so immediate mode can skip the orderly shutdown.
        Shell(As() + "'" + (bin_ / "pg_ctl").string() + "' -D '" + data_.string() +
              "' -m immediate -w stop >/dev/null 2>&1");
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    std::string url() const {
        return "postgresql://quirandel@127.0.0.1:" + std::to_string(port_) + "/postgres";
    }

private:
    explicit Postgres(std::filesystem::path bin) : bin_(std::move(bin)) {
        // mkdtemp replaces the X's in place, so it needs a writable buffer.
        std::string pattern = (std::filesystem::temp_directory_path() / "quirandel-pg-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        data_ = root_ / "data";
        port_ = FreePort();
    }
    static std::filesystem::path Bin() {
        std::error_code ec;
        if (!std::filesystem::exists("/usr/lib/postgresql", ec)) return {};
        for (const auto& e : std::filesystem::directory_iterator("/usr/lib/postgresql", ec))
            if (std::filesystem::exists(e.path() / "bin" / "initdb") &&
                std::filesystem::exists(e.path() / "bin" / "pg_ctl"))
                return e.path() / "bin";
        return {};
    }
    static int Shell(const std::string& cmd) { return std::system(cmd.c_str()); }
    static std::string As() { return geteuid() == 0 ? "runuser -u nobody -- " : ""; }
    bool Run(std::string* why) {
        // mkdtemp gives access to the directory's creator alone, so under root it has to be handed
        // to nobody before initdb can write there.
        if (geteuid() == 0) Shell("chown nobody '" + root_.string() + "'");
        const std::string log = (root_ / "initdb.log").string();
        if (Shell(As() + "'" + (bin_ / "initdb").string() + "' -D '" + data_.string() +
                  "' -U quirandel --auth=trust -E UTF8 >'" + log + "' 2>&1") != 0) {
            *why = "initdb failed; skipping the PostgreSQL cases";
            return false;
        }
        // The Unix socket goes into root_, which the server's user can write to. Turning fsync off
        // gives up durability, which a throwaway database doesn't need, for speed.
        const std::string opts = "-p " + std::to_string(port_) + " -k " + root_.string() +
                                 " -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200";
        // The server's own log is made by its user.
        const std::string serverLog = (root_ / "server.log").string();
        if (Shell(As() + "'" + (bin_ / "pg_ctl").string() + "' -D '" + data_.string() + "' -o '" + opts +
                  "' -l '" + serverLog + "' -w -t 30 start >/dev/null 2>&1") != 0) {
            *why = "pg_ctl could not start PostgreSQL; skipping the PostgreSQL cases";
            return false;
        }
        return true;
    }
    std::filesystem::path bin_, root_, data_;
    int port_ = 0;
};

// quirandel-server on a loopback port in this process, on SQLite or on PostgreSQL.
class TestServer {
public:
    enum class Db { Sqlite, Postgres };

    // Null (and `why`) when the database can't be had.
    static std::unique_ptr<TestServer> Start(Db db, std::string* why,
                                             quirandel::server::CloudServer::Limits limits = Generous()) {
        auto s = std::unique_ptr<TestServer>(new TestServer());
        std::string url = "sqlite:" + (s->dir_ / "server.db").string();
        if (db == Db::Postgres) {
            s->pg_ = Postgres::Start(why);
            if (!s->pg_) return nullptr;
            url = s->pg_->url();
        }
        s->db_ = url;
        s->limits_ = limits;
        if (!s->Launch(why)) return nullptr;
        return s;
    }
    static quirandel::server::CloudServer::Limits Generous() {
        quirandel::server::CloudServer::Limits l;
        l.requestsPerSecond = 100000;
        l.burst = 100000;
        return l;
    }
    ~TestServer() { Kill(); }

    // Stops serving at once, as when the server's process dies; Restart() brings it back on the
    // same port and database.
    void Kill() {
        // The order matters: Stop ends the serving, join waits for the thread that uses server_,
        // and only then may the server be destroyed. A second call finds nothing to stop or join,
        // so the destructor can follow an explicit Kill.
        if (server_) server_->Stop();
        if (thread_.joinable()) thread_.join();
        server_.reset();
    }
    // Needs Kill() first, because Launch assigns thread_, and assigning over a joinable
    // std::thread terminates the process.
    bool Restart(std::string* why) { return Launch(why, port_); }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    const std::filesystem::path& dir() const { return dir_.path; }
    std::unique_ptr<engine::HttpTransport> Client() const {
        return quirandel::app::HttplibTransport::Make(url(), nullptr);
    }

private:
    TestServer() = default;
    // Port 0 lets the system choose; port_ then keeps the choice for url() and for Restart. An
    // exception from opening the store is turned into why, so callers handle one kind of failure.
    bool Launch(std::string* why, int port = 0) {
        try {
            server_ = std::make_unique<quirandel::server::CloudServer>(
                quirandel::server::CloudServer::OpenStore(db_), limits_);
        } catch (const std::exception& e) {
            *why = e.what();
            return false;
        }
        if (!server_->Bind("127.0.0.1", port, why)) return false;
        port_ = server_->port();
        thread_ = std::thread([this] { server_->Run(); });
        while (!server_->running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }
    TempDir dir_;
    std::unique_ptr<Postgres> pg_;
    std::string db_;
    quirandel::server::CloudServer::Limits limits_;
    std::unique_ptr<quirandel::server::CloudServer> server_;
    std::thread thread_;
    int port_ = 0;
};

inline const char* DbName(TestServer::Db db) { return db == TestServer::Db::Sqlite ? "Sqlite" : "Postgres"; }

}  // namespace cloudtest
