#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
}

// A counter's item list on screen, opened by the place's entry button, which it takes off the
// screen meanwhile. Closing it puts the button back while the rider is still where he opened it;
// walking away closes it for good, so nothing is bought from afar.
class CounterPanel : public engine::Component {
public:
    static constexpr float kWalkAway = 3.0f;  // metres from where the list was opened

    engine::Ref<engine::Object> panel;  // the item list
    engine::Ref<engine::Object> entry;  // the place's entry button

    void Abrir();
    void Fechar();
    void Update() override;

private:
    bool Away() const;
    engine::Vector3 openedAt_;
};
