#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

// A workshop entrance, on its trigger volume: while the motorcycle in play stands still in it with
// its rider seated, the enter button shows and the registry points at this workshop's turntable and
// camera. Dragging across the screen turns the turntable.
class Entrar_na_Oficina : public engine::Component {
public:
    static constexpr float kGrausPorArrasto = 100.0f;  // degrees per second per unit of "Mouse X"

    engine::Ref<engine::Transform> pivo;  // the turntable pivot the bike is put on
    engine::Ref<engine::Object> camera;   // this workshop's camera

    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
