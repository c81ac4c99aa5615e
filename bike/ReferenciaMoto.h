#pragma once
#include "engine/scene/Component.h"

// Connects the riding switches of the HUD (Interface::comandosDaMoto) to the current motorcycle:
// its dynamics (BikeController), lamps (Luzes) and engine sound (Modificacoes_Bike), each reached
// through its Instance; a missing one is left alone and its lamps read as off.
class ReferenciaMoto : public engine::SingleInstance<ReferenciaMoto> {
public:
    void Ligarfarol();
    void LigarSetaEsq();
    void LigarSetaDir();
    void LigarAlerta();
    // Engine key: on starts the engine (and its start-up sound), off only clears `ligada`.
    void LigarMoto();
    // Makes the five switches show the state of the motorcycle being mounted.
    void getOnBike();
};
