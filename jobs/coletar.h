#pragma once
#include "engine/scene/Component.h"

// On the food and the parcel: collected on foot. The rider walking in shows the collect button;
// riding in, he is told to get off first.
class coletar : public engine::Component {
public:
    static constexpr float kMensagemSegundos = 5.0f;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
