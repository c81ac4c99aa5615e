#pragma once
#include <string>

#include "engine/scene/Component.h"

// Loads a named scene after a fixed delay (a splash or logo screen).
class LoadScene : public engine::Component {
public:
    std::string cena;
    float time = 0.0f;  // seconds

    void Start() override;
    void CarregarCena();
};
