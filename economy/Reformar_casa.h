#pragma once
#include "engine/scene/Component.h"

// The renovation spot's volume: the rider on foot gets the offer of the next grade, the motorcycle
// is told to let him get off; anything leaving hides the renovation panel.
class Reformar_casa : public engine::Component {
public:
    static constexpr float kMessageSeconds = 3.0f;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
