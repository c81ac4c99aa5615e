/*
 * Drives the cloud subcommands against a real server that runs inside the test process on SQLite.
 * Each test gets a fresh temporary folder and server, and its commands are separate runs that
 * share state through the server and the config folder, where settings.json holds the chosen
 * backend and cloud-token the sign-in. The tests therefore read those files between runs, besides
 * the exit codes and output.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "tests/cloud/CloudTestServer.h"
#include "tests/support/RunQuirandel.h"

using quirandel::testing_support::RunQuirandel;

namespace {

class CloudCommandTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests can use server
    // without a null check.
    void SetUp() override {
        std::string why;
        server = cloudtest::TestServer::Start(cloudtest::TestServer::Db::Sqlite, &why);
        ASSERT_TRUE(server) << why;
        WriteAll(dir / "password", "a good password\n");
        WriteAll(dir / "wrong", "not the password\n");
    }
    // Puts the same config folder on every run, and feeds a password through standard input. With
    // an empty stdinFile the input is /dev/null, so a command that asks for a password meets end
    // of file instead of waiting on the terminal.
    quirandel::testing_support::QuirandelRun Cloud(const std::string& args,
                                                   const std::string& stdinFile = "") {
        return RunQuirandel("cloud " + args + " --config-dir " + (dir / "config").string() +
                            (stdinFile.empty() ? " </dev/null" : " <" + (dir / stdinFile).string()));
    }
    nlohmann::json Settings() { return nlohmann::json::parse(ReadAll(dir / "config" / "settings.json")); }

    TempDir dir;
    std::unique_ptr<cloudtest::TestServer> server;
};

}  // namespace

TEST_F(CloudCommandTest, signUpKeepsOnlyAPrivateTokenAndOffRevokesIt) {
    auto signup = Cloud("signup --server " + server->url() + " --name Ana", "password");
    ASSERT_EQ(signup.exitCode, 0) << signup.out;
    const std::filesystem::path tokenFile = dir / "config" / "cloud-token";
    // Kept in memory because off deletes the file, and the last steps need the token to show that
    // the server refuses it too.
    const std::string token = ReadAll(tokenFile);
    ASSERT_EQ(token.size(), 64u);
    struct stat st {};
    ASSERT_EQ(stat(tokenFile.c_str(), &st), 0);
    // The mask leaves only the permission bits: the owner may read and write, and group and others
    // get nothing.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(signup.out.find(token), std::string::npos);
    EXPECT_EQ(signup.out.find("a good password"), std::string::npos);
    EXPECT_EQ(Settings()["CloudBackend"], "server");
    EXPECT_EQ(ReadAll(dir / "config" / "settings.json").find(token), std::string::npos);

    auto status = Cloud("status");
    EXPECT_EQ(status.exitCode, 0) << status.out;
    EXPECT_NE(status.out.find("signed in: yes"), std::string::npos) << status.out;
    EXPECT_EQ(status.out.find(token), std::string::npos);
    auto board = Cloud("leaderboard entregas --json");
    ASSERT_EQ(board.exitCode, 0) << board.out;
    EXPECT_EQ(nlohmann::json::parse(board.out)["entries"], nlohmann::json::array());

    auto off = Cloud("off");
    EXPECT_EQ(off.exitCode, 0) << off.out;
    EXPECT_FALSE(std::filesystem::exists(tokenFile));
    EXPECT_EQ(Settings()["CloudBackend"], "none");
    auto http = server->Client();
    // Deleting the local file would not be enough: the old token, sent straight to the server,
    // must get 401.
    EXPECT_EQ(http->Send({"GET", "/api/me", "", token}).status, 401);
    EXPECT_NE(Cloud("status").out.find("Piloto não Autenticado!"), std::string::npos);
}

TEST_F(CloudCommandTest, badLoginsAndArgumentsFailClearlyAndChangeNothing) {
    ASSERT_EQ(Cloud("signup --server " + server->url() + " --name Bia", "password").exitCode, 0);
    const std::string token = ReadAll(dir / "config" / "cloud-token");
    struct Case {
        const char* name;
        std::string args, stdinFile;
        int exitCode;
        const char* says;
    };
    // Exit code 1 goes with a server that refuses or can't be reached, and 2 with input that the
    // command turns down itself, such as an ftp address. None of the rows may disturb Bia's
    // sign-in, made above.
    const Case cases[] = {
        {"wrongPassword", "login --server " + server->url() + " --name Bia", "wrong", 1,
         "wrong name or password"},
        {"noPasswordOnStdin", "login --server " + server->url() + " --name Bia", "", 2, "no password"},
        {"passwordAsArgument", "login --server " + server->url() + " --name Bia --password x", "password",
         109, ""},
        {"notAnAddress", "login --server ftp://x --name Bia", "password", 2, "http://"},
        {"nobodyListening", "login --server http://127.0.0.1:1 --name Bia", "password", 1,
         "can't be reached"},
        {"nameTaken", "signup --server " + server->url() + " --name Bia", "password", 1, "taken"},
        {"notAFolder", "folder " + (dir / "missing").string(), "", 2, "not a folder"},
        {"unknownBoard", "leaderboard money", "", 105, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = Cloud(c.args, c.stdinFile);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        EXPECT_EQ(ReadAll(dir / "config" / "cloud-token"), token);
        EXPECT_EQ(Settings()["CloudBackend"], "server");
    }
}

TEST_F(CloudCommandTest, aSyncFolderIsChosenWithItsPlayerName) {
    std::filesystem::create_directories(dir / "sync");
    auto r = Cloud("folder " + (dir / "sync").string() + " --name Caio");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(Settings()["CloudBackend"], "folder");
    EXPECT_EQ(Settings()["CloudFolder"], (dir / "sync").string());
    EXPECT_EQ(Settings()["CloudName"], "Caio");
    // No signup ran in this test: choosing a folder is enough for status to report a sign-in.
    EXPECT_NE(Cloud("status").out.find("signed in: yes"), std::string::npos);
    auto board = Cloud("leaderboard level");
    EXPECT_EQ(board.exitCode, 0) << board.out;
}
