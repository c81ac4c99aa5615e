/*
 * Runs the built program as a child process and judges its server command by exit code, printed
 * text and HTTP answers. Refused options go through one table. The other test forks a server,
 * learns its address from the first line it prints, signs up over HTTP, then sends SIGTERM and
 * waits for the process to end.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/HttplibTransport.h"
#include "tests/platform/TempDir.h"
#include "tests/support/RunQuirandel.h"

using quirandel::testing_support::RunQuirandel;

TEST(ServerCommandTest, badOptionsAreRefusedWithAMessage) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string args;
        int exitCode;
        const char* says;
    };
    // A --listen value that is not HOST:PORT exits with 2, and a database that can't be opened
    // exits with 1. The database cases give a valid address, so only the database can fail.
    const Case cases[] = {
        {"listenWithoutPort", "--listen 127.0.0.1", 2, "HOST:PORT"},
        {"listenPortNotANumber", "--listen 127.0.0.1:http", 2, "HOST:PORT"},
        {"unknownDatabase", "--db mysql://x --listen 127.0.0.1:0", 1, "sqlite:FILE or postgresql://"},
        {"sqliteInAMissingFolder",
         "--db sqlite:" + (dir / "no" / "such" / "s.db").string() + " --listen 127.0.0.1:0", 1,
         "cannot open"},
        {"postgresNotThere", "--db postgresql://nobody@127.0.0.1:1/x --listen 127.0.0.1:0", 1, "postgresql"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = RunQuirandel("server " + c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    }
}

TEST(ServerCommandTest, theServerRunsFromTheCommandLineAndStopsCleanlyOnTerm) {
    TempDir dir;
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const std::string db = "sqlite:" + (dir / "s.db").string();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        execl(QUIRANDEL_BINARY, QUIRANDEL_BINARY, "server", "--db", db.c_str(), "--listen", "127.0.0.1:0",
              nullptr);
        // Reached only if execl fails; _exit skips the exit handlers copied from the test program.
        _exit(127);
    }
    // While the parent held this write end, fgets would never see end of file if the child died
    // before printing.
    close(out[1]);
    FILE* lines = fdopen(out[0], "r");
    char line[256] = {};
    ASSERT_NE(fgets(line, sizeof line, lines), nullptr);
    const std::string first = line;
    // Port 0 lets the system pick a free port, so the real one is known only from this line.
    const size_t at = first.find("http://");
    ASSERT_NE(at, std::string::npos) << first;
    const std::string url = first.substr(at, first.find(' ', at) - at);

    auto http = quirandel::app::HttplibTransport::Make(url, nullptr);
    ASSERT_TRUE(http);
    engine::HttpTransport::Response r = http->Send(
        {"POST", "/api/signup", nlohmann::json{{"name", "Ana"}, {"password", "a good password"}}.dump(), {}});
    EXPECT_EQ(r.status, 201) << r.body;

    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    fclose(lines);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(http->Send({"GET", "/api/me", "", {}}).status, 0);  // nothing listens any more
}
