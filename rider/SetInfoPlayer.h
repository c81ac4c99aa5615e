#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
}  // namespace engine

// On each rider body: hands the first-person camera inside this body's head to the rider's
// camera settings when the body is placed, so first person always looks out of the body worn.
class SetInfoPlayer : public engine::Component {
public:
    engine::Ref<engine::Object> m_camera_First;

    void Awake() override;
};
