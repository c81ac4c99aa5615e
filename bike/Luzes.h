#pragma once
#include <cstdint>

#include "engine/scene/Component.h"

// The lamps of the motorcycle in play: the headlight and the blinker and hazard switches, which
// the riding switches of the HUD turn through ReferenciaMoto. The flags outlive the engine being
// switched off, so the lamps come back as they were when it runs again. The lamp materials and the
// per-step blinking are driven from these flags.
class Luzes : public engine::SingleInstance<Luzes> {
public:
    int32_t Tempo = 40;             // blinker period in physics steps
    int32_t Contagem = 0;           // physics steps into the current blinker cycle
    bool boolFarol = false;         // headlight switched on
    bool boolsetaEsquerda = false;  // left blinker on
    bool boolsetaDireita = false;   // right blinker on
    bool boolalerta = false;        // hazard on

    // Headlight switch: ignored (the flag keeps its value) while the engine is off.
    void Ligarfarol(bool acao);
    // The blinkers and the hazard exclude one another; each switch restarts the cycle.
    void LigarSetaEsq(bool acao);
    void LigarSetaDir(bool acao);
    void LigarAlerta(bool acao);
};
