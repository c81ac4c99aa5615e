#pragma once
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Save {

// The rider, money and owned items, one per save. Owned-flag lists follow catalogue order.
struct DadosPlayer {
    std::string NomeJogador = "Ciclano";
    int Nivel = 1;
    int Exp = 0;            // gathered within the current level
    int ExpNECESSARIO = 0;  // needed for the next level
    int IdCasa = 0;
    int IdPersonagem = 1;  // character model in use
    int IdDefault = 1;     // default character model
    int IdDaMoto = 0;      // id of the motorcycle model in use
    int QuantidadeEntregas = 0;
    engine::Vector3 PlayerPosition{265.0f, 6.0f, -565.0f};
    engine::Quaternion PlayerRotation{0.0f, 0.0f, 0.0f, 0.0f};
    float VidaPlayer = 100.0f;
    float EnergiaPlayer = 100.0f;
    float FomePlayer = 100.0f;
    float SedePlayer = 100.0f;
    std::vector<bool> SaveCamisas;
    int IdCamisa = 0;
    std::vector<bool> SaveShorts;
    int IdShort = 0;
    std::vector<bool> SaveSapatos;
    int IdSapato = 0;
    std::vector<bool> SaveCapacetes;
    int IdCapacete = 0;
    float VombroCoin = 500.0f;
    float Emprestimo = 0.0f;  // still owed on the open loan
    std::vector<bool> MotosCompradas;

    bool operator==(const DadosPlayer&) const = default;
};

}  // namespace Save
