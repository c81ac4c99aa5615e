#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Transform;
}  // namespace engine

// Moves the target the rider's head looks at in the look view: the look axes drag it sideways
// (-5..5) and up (0..6), one metre in front of the rig. Enabled only while the rider gets on, sits
// and gets off.
class HeadLook : public engine::Component {
public:
    float m_LookX = 0.0f, m_LookY = 3.0f;
    engine::Ref<engine::Transform> m_target;
    static inline float m_TurnSpeed = 4.0f;

    void FixedUpdate() override;
    // Eases the target back towards its rest offset (0, 3).
    void RestauraPosition();

private:
    void Place();
};
