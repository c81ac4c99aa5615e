#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/schedule/Routine.h"
#include "game/UpdateOrder.h"
#include "jobs/Trabalhos.h"

namespace engine {
class Object;
class SettingsStore;
class Transform;
}  // namespace engine

// The phone's controller: status bar, settings and every app button's action, with the casino
// and the loan offer. Each action is bound to a phone button by the scene.
class CelularBehaviour : public engine::SingleInstance<CelularBehaviour> {
public:
    using Place = engine::Ref<engine::Transform>;

    // The settings keys of the four external pages, and the pages opened when a key is missing.
    static constexpr const char* kPaginaVideos = "PaginaVideos";
    static constexpr const char* kPaginaFotos = "PaginaFotos";
    static constexpr const char* kPaginaSocial = "PaginaSocial";
    static constexpr const char* kPaginaApps = "PaginaApps";
    static constexpr const char* kPaginaVideosPadrao = "https://www.youtube.com/@quirandel";
    static constexpr const char* kPaginaFotosPadrao = "https://www.instagram.com/quirandel";
    static constexpr const char* kPaginaSocialPadrao = "https://www.facebook.com/quirandel";
    static constexpr const char* kPaginaAppsPadrao = "https://quirandel.org/jogos";

    static constexpr float kCustoReboque = 50.0f;
    static constexpr float kEmprestimoPorNivel = 300.0f;

    // Status bar and searches.
    float valorantigoBateria = 0.0f;  // battery level last shown
    float valorViagemUB = 0.0f;       // price of the offered ride
    Place destinoUB;                  // where the offered ride goes; none: no offer
    float distanciaUB = 0.0f;
    float menorDistanciaUB = 1000000.0f;
    Place destinoGPS;  // the place chosen as GPS destination
    float distanciaGPS = 0.0f;
    float menorDistanciaGPS = 1000000.0f;

    // Casino and loan.
    int creditos = 0;          // casino credits
    bool _boolCasino = false;  // the wheel is turning
    bool rodando = false;      // a spin is under way (blocks a new spin)
    float cronometro = 0.0f;   // spin time left (s); also the turn per frame (deg) and the sound's volume
    float emprestimo = 0.0f;   // the loan on offer

    // Seams the scene builder (or a test) fills:
    // The device's battery, 0..1 or -1 without one. None: the machine's, read once a second.
    std::function<float()> bateria;
    // Opens an address in the system browser. None: the device's browser.
    std::function<void(const std::string&)> abrirPagina;
    // Where the page addresses are read. None: the game's settings store.
    engine::SettingsStore* settings = nullptr;
    // Asks the job controller for a job of this kind and returns its price. None: Trabalhos.
    std::function<float(Trabalhos::Works)> pedirTrabalho;

    void Start() override;
    void Update() override;
    int UpdateOrder() const override { return UpdateOrder::kPhone; }

    // Settings.
    void BikeInclinacao();
    void BikeSeta();
    void BikeSetaAntiga();
    void setActiveControles(const engine::Ref<engine::Object>& controleAtual);
    void Qualidades(int i);

    // Job apps.
    void trabalharEats();
    void trabalharCedex();
    void trbalharIMototaxi();

    // GPS destinations.
    void setDestinoCasa();
    void setDestinoHospital();
    void setDestinoBarraquinha();
    void setDestinoGaragem();
    void setDestinoPosto();
    void setDestinoOficina();
    void setDestinoLojaDeRoupa();
    void setDestinoRuaDoGrau();
    void setDestinoMoto();
    void setDestino(const std::vector<Place>& lista);
    void finalizarGPS();

    // Ride, tow and the rest.
    void IrCasa();
    void IrGaragem();
    void CalcularDistanciaUB(const std::vector<Place>& destinos);
    void Confirmar();
    void Cancelar();
    void reboque();
    void IrZero();
    void ShowRankLevel();
    void ShowRankEntregas();
    void SeletorPersonagem();
    void youtube();
    void instagram();
    void facebook();
    void maisApps();

    // Casino.
    void AdicionarCreditosCasino();  // credits = 3 (set, not added)
    void Rodar();
    // Spins like Rodar, and the wheel comes to rest at `angulo` degrees: for checking the prizes.
    void RodarAte(float angulo);
    void Casino();
    void Premio(float angle);
    void Pagamento(float valorPagamento, float time);
    void sairCasino();
    // The prize of a final wheel angle (degrees, 0 to below 360), by wedges of 30 degrees.
    static float PremioDoAngulo(float angle);
    // The wheel's angle about its z axis (0 to below 360); 0 without a wheel.
    float AnguloRoleta() const;

    // Loan.
    void calcularEmprestimo();
    void aceitarEmprestimo();

private:
    engine::Routine Lucro(float time);
    float NivelBateria();
    void ModoDeControle(int mode);
    void Mensagem(const std::string& text, float seconds) const;
    bool Entregando() const;
    void TrabalharEm(Trabalhos::Works kind);
    void AbrirPagina(const char* key, const char* padrao);
    void MostrarCreditos() const;
    bool IniciarGiro();  // false when refused (no credits, or already turning)

    float bateriaLida_ = -2.0f;    // the last level read from the device
    float bateriaRelogio_ = 0.0f;  // seconds until the device is read again
    bool anguloFixo_ = false;      // the spin under way ends at anguloFinal_
    float anguloFinal_ = 0.0f;
};
