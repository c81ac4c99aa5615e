/*
 * Drives the cloud settings screen through sign-up, switching off and choosing a sync folder, with
 * a fake transport in place of the network. The fixture builds the screen in a small world and
 * points it at a settings file and a config folder under the temp directory. A test fills the
 * fields, calls the screen's method, and for a sign-up runs frames until the pending request is
 * over. It then checks the status text, the stored settings, the token and, after a successful
 * sign-up, what the fake server received.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/loop/World.h"
#include "engine/platform/HttpTransport.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Ref.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "jobs/AjustesNuvem.h"
#include "save/CloudConnection.h"

using namespace engine;
using Save::CloudConnection;
namespace fs = std::filesystem;

namespace {

// A server that answers every request with one canned response and keeps what it was sent.
struct FakeServer {
    // Held by Send while it records a request and copies the answer. The tests touch both fields
    // without it, so they do so only when no sign-in is pending.
    std::mutex lock;
    std::vector<HttpTransport::Request> requests;
    // Status, body and transport error. By default a sign-up succeeds and hands out a token; a
    // test replaces this to make it fail.
    HttpTransport::Response answer{200, R"({"token":"tok-123"})", ""};
};

class FakeTransport : public HttpTransport {
public:
    explicit FakeTransport(FakeServer& s) : server_(s) {}
    Response Send(const Request& r) override {
        std::lock_guard<std::mutex> g(server_.lock);
        server_.requests.push_back(r);
        return server_.answer;
    }

private:
    // A reference, because the factory makes a new transport on each call and the recorded
    // requests have to outlive it.
    FakeServer& server_;
};

// The cloud screen's fields and status over a settings file and a config folder of its own.
class CloudSettingsTest : public ::testing::Test {
protected:
    CloudSettingsTest() {
        // The process id keeps test processes running at the same time out of each other's
        // folders; remove_all clears what an earlier run with the same id left.
        dir = fs::temp_directory_path() / ("phone-cloud-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "sync");
        store = std::make_unique<SettingsStore>(dir / SettingsStore::kFileName);
        HttpTransport::SetFactory(
            [this](const std::string& url, std::string* error) -> std::unique_ptr<HttpTransport> {
                if (url.rfind("http", 0) != 0) {
                    if (error) *error = "not an http address";
                    return nullptr;
                }
                return std::make_unique<FakeTransport>(server);
            });
        // The screen gets its store, folder and fields while the scene is being built, before the
        // first frame runs.
        world.BuildScene("game", [this](Scene& s) {
            Object* o = s.CreateObject("Nuvem");
            cloud = o->AddComponent<AjustesNuvem>();
            cloud->settings = store.get();
            cloud->configDir = dir;
            for (auto* f : {&cloud->servidor, &cloud->nome, &cloud->senha, &cloud->pasta})
                *f = Ref<InputField>(s.CreateObject("campo")->AddComponent<InputField>());
            cloud->estado = Ref<Text>(s.CreateObject("estado")->AddComponent<Text>());
        });
        world.Frame(0.02f);
    }
    ~CloudSettingsTest() override {
        // The factory is global and holds this fixture's pointer, so it has to go before the
        // fixture does.
        HttpTransport::SetFactory({});
        fs::remove_all(dir);
    }
    // Each round runs a frame and also sleeps 1 ms, giving a request real time to finish; after
    // 500 rounds the wait fails. The assertion leaves only this helper, so the calling test still
    // goes on. With nothing pending it returns at once.
    void WaitForSignIn() {
        for (int i = 0; i < 500 && cloud->aguardando(); ++i) {
            world.Frame(0.02f);
            usleep(1000);
        }
        ASSERT_FALSE(cloud->aguardando());
    }
    void Fill(const std::string& url, const std::string& name, const std::string& password) {
        cloud->servidor->SetText(url);
        cloud->nome->SetText(name);
        cloud->senha->SetText(password);
    }
    std::string status() const { return cloud->estado->text; }

    fs::path dir;
    std::unique_ptr<SettingsStore> store;
    FakeServer server;
    World world;
    AjustesNuvem* cloud = nullptr;
};

}  // namespace

TEST_F(CloudSettingsTest, aSignUpKeepsOnlyTheTokenAndChoosesTheServerForTheNextStart) {
    EXPECT_EQ(status(), "Nuvem desligada: os jogos ficam neste computador.");
    Fill("http://127.0.0.1:8080", "Ana", "segredo");
    cloud->CriarConta();
    // Checked before the wait: the field is already empty, yet the request below still carries the
    // password.
    EXPECT_EQ(cloud->senha->text(), "") << "the password is not kept in the field";
    WaitForSignIn();
    // An assertion and not an expectation, since the next lines index the first request.
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(server.requests[0].path, "/api/signup");
    EXPECT_NE(server.requests[0].body.find("segredo"), std::string::npos);
    EXPECT_EQ(CloudConnection::ReadToken(dir), "tok-123");
    EXPECT_EQ(store->GetString(CloudConnection::kBackend), "server");
    EXPECT_EQ(store->GetString(CloudConnection::kServer), "http://127.0.0.1:8080");
    EXPECT_EQ(store->GetString(CloudConnection::kName), "Ana");
    // Searches the whole settings dump, so the password is found under whatever key it might be
    // stored.
    EXPECT_EQ(store->values().dump().find("segredo"), std::string::npos) << "no password in the settings";
    EXPECT_EQ(status(),
              "Nuvem: servidor http://127.0.0.1:8080 como Ana. Vale a partir do próximo início do jogo.");

    // Off: the token is revoked and forgotten, and the saves stay here.
    cloud->DesligarNuvem();
    EXPECT_EQ(CloudConnection::ReadToken(dir), "");
    EXPECT_EQ(store->GetString(CloudConnection::kBackend), "none");
}

TEST_F(CloudSettingsTest, aRefusedOrUnusableSignInSaysWhyAndChangesNothing) {
    // The first two cases reach the fake server, one refused with a status and one with status 0
    // for no connection. The third fails when the transport is made, and the last has an empty
    // name.
    struct Case {
        const char* url;
        const char* name;
        const char* password;
        HttpTransport::Response answer;
        const char* status;
    } cases[] = {
        {"http://h",
         "Ana",
         "x",
         {409, R"({"error":"name taken"})", ""},
         "A conta não foi criada: name taken (HTTP 409)"},
        {"http://h",
         "Ana",
         "x",
         {0, "", "refused"},
         "A conta não foi criada: the server can't be reached (refused)"},
        {"ftp://h", "Ana", "x", {}, "Servidor inválido: not an http address"},
        {"http://h", "", "x", {}, "Preencha o servidor, o nome e a senha."},
    };
    // All cases run on the same fixture, so a backend or token left behind by one would also show
    // in those after it.
    for (const Case& c : cases) {
        server.answer = c.answer;
        Fill(c.url, c.name, c.password);
        cloud->CriarConta();
        WaitForSignIn();
        EXPECT_EQ(status(), c.status);
        // The fallback "none" makes a key that was never written count as switched off.
        EXPECT_EQ(store->GetString(CloudConnection::kBackend, "none"), "none");
        EXPECT_EQ(CloudConnection::ReadToken(dir), "");
    }
}

TEST_F(CloudSettingsTest, aSyncFolderMustExist) {
    // The constructor creates only "sync", so "nada" does not exist.
    cloud->pasta->SetText((dir / "nada").string());
    cloud->UsarPasta();
    EXPECT_EQ(status(), "Essa pasta não existe: " + (dir / "nada").string());
    EXPECT_EQ(store->GetString(CloudConnection::kBackend, "none"), "none");

    cloud->pasta->SetText((dir / "sync").string());
    cloud->UsarPasta();
    EXPECT_EQ(store->GetString(CloudConnection::kBackend), "folder");
    EXPECT_EQ(store->GetString(CloudConnection::kFolder), (dir / "sync").string());
    // The test fills in no name, so a non-empty one has to come from UsarPasta.
    EXPECT_FALSE(store->GetString(CloudConnection::kName).empty()) << "named after the device";
}
