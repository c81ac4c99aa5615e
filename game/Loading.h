#pragma once
#include "engine/scene/Component.h"

// Hides its own object after a fixed delay (an overlay shown while a scene settles).
class Loading : public engine::Component {
public:
    float time = 0.0f;  // seconds

    void Start() override;
    void desativar();
};
