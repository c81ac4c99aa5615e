#pragma once
#include "engine/scene/Component.h"

// The exit's volume: the rider on foot reaching it gets the leave panel; anything leaving hides it.
class Sair_da_Casa : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
