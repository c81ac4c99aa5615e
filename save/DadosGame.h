#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Save {

// World clock and settings, one per save. The five clock fields are the save's age.
struct DadosGame {
    int DiaAtual = 21;
    int MesAtual = 4;
    int AnoAtual = 2020;
    float HoraAtual = 6.0f;     // 0 to below 24
    float MinutosAtual = 0.0f;  // 0 to below 60
    int Qualidade = 1;          // graphics quality: 0 low, 1 medium, 2 high
    int ControlesMode = 0;      // steering: 0 tilt, 1 handlebar arrows, 2 classic arrow buttons
    engine::Vector3 MapaPosition{0.0f, 0.0f, 0.0f};  // the map root, moved by the floating origin
    engine::Quaternion MapaRotation{0.0f, 0.0f, 0.0f, 0.0f};
    float sensibilidade = 4.0f;  // camera turn sensitivity

    bool operator==(const DadosGame&) const = default;
};

}  // namespace Save
