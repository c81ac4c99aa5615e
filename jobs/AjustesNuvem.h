#pragma once
#include <filesystem>
#include <future>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class InputField;
class SettingsStore;
class Text;
}  // namespace engine

// The phone's cloud settings: sign up or log in on a server, use a sync folder, or keep every save
// on this computer, the same choices as `quirandel cloud`. The sign-in runs off the main thread;
// the password is never kept (the field is emptied as soon as it is sent) and only the server's
// revocable token is stored, in its own file. A new choice is used from the next start.
class AjustesNuvem : public engine::SingleInstance<AjustesNuvem> {
public:
    engine::Ref<engine::InputField> servidor;  // the server's address
    engine::Ref<engine::InputField> nome;      // the player's name on the server
    engine::Ref<engine::InputField> senha;     // the password, shown masked
    engine::Ref<engine::InputField> pasta;     // the sync folder
    engine::Ref<engine::Text> estado;          // what the cloud is, or how the last step went

    // Seams: where the settings and the token live. None: the game's settings store and config dir.
    engine::SettingsStore* settings = nullptr;
    std::filesystem::path configDir;

    void Start() override;
    void Update() override;

    void CriarConta() { Conectar(true); }
    void Entrar() { Conectar(false); }
    void UsarPasta();
    void DesligarNuvem();
    // Writes what the settings choose into the status text.
    void AtualizarEstado();
    // A sign-in is under way.
    bool aguardando() const { return pendente_.valid(); }

private:
    struct Resultado {
        std::string token;
        std::string erro;
    };
    void Conectar(bool criar);
    void Concluir(Resultado r);
    engine::SettingsStore& Settings();
    std::filesystem::path ConfigDir() const;
    void Estado(const std::string& text);

    std::future<Resultado> pendente_;
    std::future<bool> revogacao_;  // the server's revocation of the old sign-in, left to finish
    bool criando_ = false;
    std::string servidorPendente_, nomePendente_;
};
