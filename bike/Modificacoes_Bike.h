#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bike/AudiosSources.h"
#include "bike/Canos.h"
#include "bike/Pintura.h"
#include "bike/Troca.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/UpdateOrder.h"
#include "save/DadosMoto.h"

class BikeController;

namespace engine {
class Transform;
}

// The parts component of a motorcycle model: its catalogue of interchangeable parts, which part of
// each category is worn and which are bought, the paint, the mirror angles and the tail's life,
// restored from the model's save record and written back into a fresh one. It also carries the
// engine sound: three looping voices taken from the worn exhaust, the start, the gear click and the
// tyre skid.
class Modificacoes_Bike : public engine::SingleInstance<Modificacoes_Bike> {
public:
    int32_t lastGear = 0;         // the gear heard last
    float vidaRabeta = 100.0f;    // seconds of tail scraping left
    bool isSkidingFront = false;  // the skid sound is playing for the front wheel
    bool isSkidingRear = false;   // ... for the rear wheel
    AudiosSources audiosSources;
    // The worn part of each category, by name; empty until loaded.
    std::string StrCano, StrFrente, StrRabeta, StrRodaTras, StrRodaFrente, StrRetrovisorEsquerdo,
        StrRetrovisorDireito, StrParalama, StrGuidao, StrAlcinha, StrBau, StrProtetor, StrSuporte, StrBanco,
        StrTanque, StrLateral, StrBacalhau, StrAmortecedorDirecao;
    // The catalogues. Saved bought flags follow their order: items are only ever appended. The last
    // tail is the broken one, the last front has no working headlight, the first top box carries
    // the delivery bag, and the first item of each is worn when the record names none.
    std::vector<Canos> canos;
    std::vector<Troca> frentes, rabetas, rodasTras, rodasFrente, retrovisoresEsquerdo, retrovisoresDireito,
        paralamas, guidoes, alcinhas, baus, protetores, suportes, bancos, tanques, laterais, bacalhaus,
        amortecedoresDirecao;
    std::vector<Pintura> pinturas;
    engine::Ref<engine::Transform> paidosRetrovisoresEsquerdo;  // left mirror pivot
    float esquerdo_rotY = 0.0f, esquerdo_rotZ = 0.0f;           // its Y and Z Euler angles, degrees
    engine::Ref<engine::Transform> paidosRetrovisoresDireito;
    float direito_rotY = 0.0f, direito_rotZ = 0.0f;

    // Restores the state from the model's record and shows it on the model.
    void CarregarDados(const Save::DadosMoto& dados);
    // Shows the worn parts, the paid colours and the mirror angles; drops any unpaid preview.
    void SetarPadrao();
    void setarPadraoTroca(std::vector<Troca>& lista, const std::string& Str);
    // Merges one category's saved flags into `listaLocal` and returns the name to wear.
    std::string VerificarNulo(const std::vector<bool>& listaDados, const std::string& nomePecaDados,
                              std::vector<Troca>& listaLocal);
    // Writes the state into a fresh record of this motorcycle's model.
    void SetarDados();
    // The state as a fresh record (what SetarDados stores).
    Save::DadosMoto Dados() const;
    // The motorcycle this component belongs to (not necessarily the one in play).
    BikeController* Moto() const;
    // Sets both mirror pivots to Euler(35, Y, Z) from the stored angles.
    void AplicarRetrovisores();

    // Workshop operations on this bike. Previews show the named item (hiding the rest of its list)
    // and write the workshop's name, price and button texts; the current names do not change.
    // Buying takes the price once through the wallet and marks the item bought; a bought item is
    // worn by the second press. Names are compared exactly.
    void TrocarPeca(const std::vector<Troca*>& lista, const std::string& nomePeca);
    void Trocarcanos(const std::string& nomeCano);
    void TrocarRodaFrente(const std::string& nomePeca);
    void TrocarRodaTras(const std::string& nomePeca);
    void trocarPinturas(const std::string& nomePeca);
    void ComprarPeca(const std::vector<Troca*>& lista, const std::string& nomePeca, const std::string& tipo);
    void comprarCano(const std::string& nomeCano);
    void ComprarRodaFrente(const std::string& nomePeca);
    void ComprarRodaTras(const std::string& nomePeca);
    void ComprarPinturas(const std::string& nomePeca);
    // Wears `nomeDaPeca` in the category whose text is `tipo`; paint and unknown texts change nothing.
    void usarPeca(const std::string& tipo, const std::string& nomeDaPeca);
    // The list of a category text, or null for paint, exhausts and unknown texts.
    std::vector<Troca>* ListaDoTipo(const std::string& tipo);
    // Equal within 1e-10 on the summed squared RGBA differences.
    static bool MesmaCor(engine::Color a, engine::Color b);

    // Engine start sound, then the running loops.
    void LigarMoto();
    // Loads and starts the three loops of the exhaust that is shown.
    void playEngineWorkSound();
    // Per-frame mix of the three loops from the engine speed.
    void MotorSound();
    // Per-frame gear click and skid sound.
    void Skid_Gear();

    void Start() override;
    void Update() override;
    int UpdateOrder() const override { return UpdateOrder::kEngineSoundAndMirrors; }

private:
    void RearSkid(const BikeController& bike);
    void FrontSkid(const BikeController& bike);
    void StartSkid(bool& flag);
    void StopSkid(bool& flag);
    // The workshop's buy step shared by every part kind: buy when affordable and not bought, else
    // wear when bought (`wear`), else the insufficient-money notice. True when it was bought now.
    bool ComprarOuUsar(bool& comprado, float valor, const std::function<void()>& wear);
    void MostrarItem(const std::string& nome, bool comprado, float valor);
    void TrocarRoda(std::vector<Troca>& lista, const std::string& nomePeca, bool frente);
};
