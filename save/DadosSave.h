#pragma once
#include "save/DadosGame.h"
#include "save/DadosMoto.h"
#include "save/DadosPlayer.h"

namespace Save {

// The root of the save record: the clock and settings, the rider, and one record per model.
struct DadosSave {
    DadosGame dadosGame;
    DadosPlayer dadosPlayer;
    DadosMoto dadosMobilete;
    DadosMoto dadosFan125;
    DadosMoto dadosStart;
    DadosMoto dadosPan160;
    DadosMoto dadosTifan2016;
    DadosMoto dadosTifan2018;
    DadosMoto dadosTifan2019;
    DadosMoto dadosTifan2020;
    DadosMoto dadosHornet2010;
    DadosMoto dadosHornet2014;

    bool operator==(const DadosSave&) const = default;
};

}  // namespace Save
