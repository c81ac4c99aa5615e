#pragma once
#include <string_view>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Transform;
}  // namespace engine

class ThirdPersonCharacter;

// Turns the walking input into a move relative to the active camera and hands it to the walking
// character once per physics step. Disabled while the rider sits on a motorcycle.
class ThirdPersonUserControl : public engine::Component {
public:
    // Held: the rider runs; otherwise a full stick walks at a person's pace.
    static constexpr std::string_view kRunKey = "Correr";
    // How much of the full move a walk is.
    static constexpr float kWalkShare = 0.5f;

    engine::Ref<ThirdPersonCharacter> m_Character;
    engine::Ref<engine::Transform> m_Cam;  // the camera whose heading is "forward"
    engine::Vector3 m_CamForward{};
    engine::Vector3 m_Move{};
    engine::Ref<engine::Transform> m_target;  // the first-person look target
    bool m_Jump = false;
    bool fisrt = false;  // first-person or selfie steering
    float m_LookY = 2.0f;
    float v = 0.0f, h = 0.0f;  // the last forward and sideways input
    static inline float m_TurnSpeed = 4.0f;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void FirstPersonLook();
};
