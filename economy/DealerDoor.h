#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
}

// On the dealer's trigger volume: the rider arriving, on foot or riding, shows the button that opens
// the showroom; leaving hides the button and the showroom.
class DealerDoor : public engine::Component {
public:
    engine::Ref<engine::Object> botaoEntrar;  // "Ver motos"
    engine::Ref<engine::Object> vitrine;      // the showroom: the sale list and the detail panel

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
