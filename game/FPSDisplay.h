#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}

// Smoothed frame time and rate, e.g. "16.7 ms (60 fps)".
class FPSDisplay : public engine::Component {
public:
    engine::Ref<engine::Text> txtFPS;
    float deltaTime = 0.0f;  // smoothed frame time, seconds

    void Update() override;
};
