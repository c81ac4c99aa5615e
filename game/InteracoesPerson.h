#pragma once
#include "engine/scene/Component.h"

// Sits on the walking rider's interaction collider (tag "Player") and passes every place volume it enters or
// leaves to the game manager, with its own tag, the other collider's tag and "Enter" or "Exit".
class InteracoesPerson : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
