#pragma once
#include "engine/scene/Component.h"
#include "game/UpdateOrder.h"

// Copies the named input axes and keys into ControlHub once per frame, and carries the actions of
// the three one-shot HUD buttons.
class keyboardControls : public engine::Component {
public:
    void Update() override;
    int UpdateOrder() const override { return UpdateOrder::kInputReader; }

    // HUD buttons.
    void grau();          // wheelie mode on (a set, not a toggle)
    void subirEdescer();  // request to get on or off
    void Retrovisor();    // flips the mirror view flag
};
