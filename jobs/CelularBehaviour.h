#pragma once

#include "engine/scene/Component.h"

// The phone's controller: status bar, settings and every app button's action, with the casino
// and the loan offer.
class CelularBehaviour : public engine::SingleInstance<CelularBehaviour> {
public:
    int creditos = 0;  // casino credits

    // The casino credits of the rewarded video: set to 3.
    void AdicionarCreditosCasino();
};
