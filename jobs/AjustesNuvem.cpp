/*
 * Lets the player choose where saves go (a server account, a folder, or this computer alone) and
 * records the choice in the settings. A sign-in starts in Conectar, runs on a worker thread and
 * comes back through a future that Update polls; Concluir then stores the token and the settings
 * on the main thread. The folder and off choices are settled within the call, apart from the
 * server's log-out, which runs on its own. The status text shows the outcome, and AtualizarEstado
 * builds it from the settings.
 */
#include "jobs/AjustesNuvem.h"

#include <chrono>
#include <memory>
#include <system_error>

#include "engine/loop/World.h"
#include "engine/platform/HttpTransport.h"
#include "engine/platform/SettingsService.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/StoragePaths.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "save/CloudConnection.h"
#include "save/ServerService.h"

using Save::CloudConnection;

namespace {

// Begins with a space because it is appended to a finished sentence in the status text.
constexpr const char* kProximoInicio = " Vale a partir do próximo início do jogo.";

std::string Texto(const engine::Ref<engine::InputField>& f) { return f ? f->text() : std::string(); }

}  // namespace

engine::SettingsStore& AjustesNuvem::Settings() {
    return settings ? *settings : world().System<engine::SettingsService>().store();
}

std::filesystem::path AjustesNuvem::ConfigDir() const {
    return configDir.empty() ? engine::StoragePaths::ConfigDir() : configDir;
}

void AjustesNuvem::Estado(const std::string& text) {
    if (estado) estado->text = text;
}

// Fills only the fields that are still empty, so text already there is kept. The password field is
// never filled, since no password is stored.
void AjustesNuvem::Start() {
    engine::SettingsStore& s = Settings();
    if (servidor && servidor->text().empty())
        servidor->SetTextWithoutNotify(s.GetString(CloudConnection::kServer));
    if (nome && nome->text().empty()) nome->SetTextWithoutNotify(s.GetString(CloudConnection::kName));
    if (pasta && pasta->text().empty()) pasta->SetTextWithoutNotify(s.GetString(CloudConnection::kFolder));
    AtualizarEstado();
}

// A missing or unknown backend value falls through to the last branch and reads as off.
void AjustesNuvem::AtualizarEstado() {
    engine::SettingsStore& s = Settings();
    const std::string backend = s.GetString(CloudConnection::kBackend, "none");
    if (backend == "server")
        Estado("Nuvem: servidor " + s.GetString(CloudConnection::kServer) + " como " +
               s.GetString(CloudConnection::kName) + ".");
    else if (backend == "folder") Estado("Nuvem: pasta " + s.GetString(CloudConnection::kFolder) + ".");
    else Estado("Nuvem desligada: os jogos ficam neste computador.");
}

void AjustesNuvem::Conectar(bool criar) {
    // One sign-in at a time: replacing a running std::async future would block this thread until
    // that request ended.
    if (aguardando()) return;
    const std::string url = Texto(servidor), name = Texto(nome), password = Texto(senha);
    // The password goes to the request and nowhere else.
    if (senha) senha->SetTextWithoutNotify("");
    if (url.empty() || name.empty() || password.empty()) {
        Estado("Preencha o servidor, o nome e a senha.");
        return;
    }
    std::string error;
    std::shared_ptr<engine::HttpTransport> http = engine::HttpTransport::Make(url, &error);
    if (!http) {
        Estado("Servidor inválido: " + error);
        return;
    }
    // Kept aside because the fields can be edited while the request runs; Concluir must store the
    // values that were sent.
    criando_ = criar;
    servidorPendente_ = url;
    nomePendente_ = name;
    Estado(criar ? "Criando a conta..." : "Entrando...");
    // The worker gets copies and a shared hold on the transport, and touches no member of this
    // component. Its result comes back through the future alone, so no lock is needed.
    pendente_ = std::async(std::launch::async, [http, criar, name, password] {
        Resultado r;
        r.token = Save::ServerService::SignUpOrLogIn(*http, criar, name, password, &r.erro);
        return r;
    });
}

void AjustesNuvem::Update() {
    // A zero wait only polls, so the frame never stalls here. get() then empties the future, which
    // makes aguardando() false before Concluir runs.
    if (!aguardando() || pendente_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    Concluir(pendente_.get());
}

void AjustesNuvem::Concluir(Resultado r) {
    if (r.token.empty()) {
        Estado(std::string(criando_ ? "A conta não foi criada: " : "Não foi possível entrar: ") + r.erro);
        return;
    }
    std::string error;
    // The token is written before the settings, so a failed write leaves the earlier choice in
    // place.
    if (!CloudConnection::WriteToken(ConfigDir(), r.token, &error)) {
        Estado("O acesso não pôde ser guardado: " + error);
        return;
    }
    engine::SettingsStore& s = Settings();
    s.SetString(CloudConnection::kBackend, "server");
    s.SetString(CloudConnection::kServer, servidorPendente_);
    s.SetString(CloudConnection::kName, nomePendente_);
    CloudConnection::DeviceId(s);
    if (!s.Save()) {
        Estado("Os ajustes não puderam ser gravados: " + s.lastError());
        return;
    }
    AtualizarEstado();
    // Must follow AtualizarEstado, which replaces the whole text.
    if (estado) estado->text += kProximoInicio;
}

void AjustesNuvem::UsarPasta() {
    const std::string dir = Texto(pasta);
    std::error_code ec;
    // Stored as an absolute path, so a later start from another working directory finds the same
    // folder: "a/../nuvem" under /jogo becomes /jogo/nuvem.
    const std::filesystem::path path = std::filesystem::absolute(dir, ec);
    if (dir.empty() || ec || !std::filesystem::is_directory(path, ec)) {
        Estado("Essa pasta não existe: " + dir);
        return;
    }
    engine::SettingsStore& s = Settings();
    s.SetString(CloudConnection::kBackend, "folder");
    s.SetString(CloudConnection::kFolder, path.lexically_normal().string());
    const std::string device = CloudConnection::DeviceId(s);
    // A name already set is kept; otherwise the device id stands in for it.
    if (s.GetString(CloudConnection::kName).empty()) s.SetString(CloudConnection::kName, device);
    if (!s.Save()) {
        Estado("Os ajustes não puderam ser gravados: " + s.lastError());
        return;
    }
    AtualizarEstado();
    if (estado) estado->text += kProximoInicio;
}

void AjustesNuvem::DesligarNuvem() {
    // A sign-in finishing later would switch the cloud back on, so this waits for it.
    if (aguardando()) return;
    engine::SettingsStore& s = Settings();
    // Read before RemoveToken below, as the log-out request needs it.
    const std::string token = CloudConnection::ReadToken(ConfigDir());
    if (s.GetString(CloudConnection::kBackend) == "server" && !token.empty()) {
        // Revoked on the server when it answers; forgotten here in any case.
        std::string error;
        std::shared_ptr<engine::HttpTransport> http =
            engine::HttpTransport::Make(s.GetString(CloudConnection::kServer), &error);
        // The future is held in a member because one from std::async waits in its destructor; as a
        // temporary it would stall the frame until the server answered.
        if (http)
            revogacao_ = std::async(std::launch::async, [http, token] {
                return Save::ServerService::LogOut(*http, token, nullptr);
            });
    }
    CloudConnection::RemoveToken(ConfigDir());
    // Only the backend changes. The server, name and folder stay in the settings, so Start can
    // fill the fields again.
    s.SetString(CloudConnection::kBackend, "none");
    if (!s.Save()) {
        Estado("Os ajustes não puderam ser gravados: " + s.lastError());
        return;
    }
    AtualizarEstado();
    if (estado) estado->text += kProximoInicio;
}
