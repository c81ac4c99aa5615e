#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
}

// A counter's item list on screen: opened by the place's entry button, which stays up while the
// rider is at the place; when the game manager hides that button (he walked away) the list closes
// too, so nothing is bought from afar.
class CounterPanel : public engine::Component {
public:
    engine::Ref<engine::Object> panel;  // the item list
    engine::Ref<engine::Object> entry;  // the place's entry button

    void Abrir();
    void Fechar();
    void Update() override;
};
