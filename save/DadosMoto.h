#pragma once
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Save {

// The state of one motorcycle model: owned flags and fitted name of each part kind, paint,
// pose, fuel, mirrors and tail wear.
struct DadosMoto {
    bool primeiraVezDaMoto = true;  // never saved: pose and fuel are not applied while true
    std::vector<bool> canos;
    std::string currentCanos;
    std::vector<bool> frentes;
    std::string currentFrentes;
    std::vector<bool> RodaFrente;
    std::string currentRodaFrentes;
    std::vector<bool> RodaTras;
    std::string currentRodaTras;
    std::vector<bool> Rabetas;
    std::string currentRabeta;
    std::vector<bool> Paralamas;
    std::string currentParalama;
    std::vector<bool> Guidons;
    std::string currentGuidon;
    std::vector<bool> Alcinhas;
    std::string currentAlcinha;
    std::vector<bool> Bau;
    std::string currentBau;
    std::vector<bool> Protetor;
    std::string currentProtetor;
    std::vector<bool> Suporte;
    std::string currentSuporte;
    std::vector<bool> RetrovisorEsquerdo;
    std::string currentRetrovisorEsquerdo;
    std::vector<bool> RetrovisorDireito;
    std::string currentRetrovisorDireito;
    std::vector<bool> Banco;
    std::string currentBanco;
    std::vector<bool> Tanque;
    std::string currentTanque;
    std::vector<bool> Lateral;
    std::string currentLateral;
    std::vector<bool> Bacalhau;
    std::string currentBacalhau;
    std::vector<bool> AmortecedorDirecao;
    std::string currentAmortecedorDirecao;
    std::vector<engine::Color> Pintura;  // one colour per paintable piece; empty: factory colours
    engine::Vector3 position{281.0f, 5.0f, -580.5f};
    engine::Quaternion rotation{0.0f, -90.0f, 0.0f, 0.0f};  // not a unit quaternion; never applied by default
    float gasolina = 20.0f;
    float rotacao_Y_retrovisorEsquerdo = 0.0f;
    float rotacao_Z_retrovisorEsquerdo = 0.0f;
    float rotacao_Y_retrovisorDireito = 0.0f;
    float rotacao_Z_retrovisorDireito = 0.0f;
    float vidaRabeta = 100.0f;  // tail wear

    bool operator==(const DadosMoto&) const = default;
};

}  // namespace Save
