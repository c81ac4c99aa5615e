#pragma once
#include "engine/scene/Component.h"

// On the garage's trigger volume: the rider on foot walking in shows the swap panel
// (casa.panelTrocarMoto); anything leaving hides it. A rider seated on the motorcycle opens nothing.
class Entrar_Garagem : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
