#pragma once
#include <string>

#include "engine/scene/Component.h"

// The shared riding input. The input reader fills it once per frame, the HUD buttons set its
// one-shot flags, and the riding dynamics write back the clutch charge, the wheelie mode and the
// out-of-fuel flag.
class ControlHub : public engine::SingleInstance<ControlHub> {
public:
    float Vertical = 0.0f;             // throttle (> 0) or front brake (< 0), -1..1
    float Horizontal = 0.0f;           // steering, -1..1
    std::string stringHorizontal;      // name of the axis that gives Horizontal
    float VerticalMassShift = 0.0f;    // rider leaning forward (> 0) or back (< 0), -1..1
    float HorizontalMassShift = 0.0f;  // rider leaning left (< 0) or right (> 0), -1..1
    float valorEmbreagem = 0.0f;       // clutch charge, 0..1 (may pass either end by one step)
    bool rearBrakeOn = false;          // rear brake held; reverse when stopped
    bool restartBike = false;          // restart key held
    bool fullRestartBike = false;      // full-restart key held
    bool embreagem = false;            // clutch held
    bool grau = false;                 // wheelie mode
    bool subir_descer = false;         // one-shot request to get on or off
    bool acabouGasolina = false;       // out of fuel
    bool retrovisor = false;           // mirror view flag
};
