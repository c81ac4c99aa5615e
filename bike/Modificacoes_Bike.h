#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "bike/AudiosSources.h"
#include "bike/Canos.h"
#include "bike/Pintura.h"
#include "bike/Troca.h"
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
};
