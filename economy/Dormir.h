#pragma once
#include "engine/scene/Component.h"

// The bed's volume: the rider on foot reaching it gets the sleep button; anything leaving hides it.
class Dormir : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
