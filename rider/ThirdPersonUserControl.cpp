#include "rider/ThirdPersonUserControl.h"

#include <cmath>
#include <limits>

#include "engine/loop/World.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "rider/ThirdPersonCharacter.h"

using engine::Vector3;

namespace {

// A heading on the ground plane; a camera looking straight up or down has none of its own, so it
// walks along its up (or down) direction instead.
Vector3 GroundForward(const engine::Transform& cam) {
    Vector3 f = cam.forward();
    f.y = 0.0f;
    if (f.sqrMagnitude() < 1e-6f) {
        f = cam.up() * (cam.forward().y < 0.0f ? 1.0f : -1.0f);
        f.y = 0.0f;
    }
    return f.sqrMagnitude() < 1e-6f ? Vector3::forward() : f.normalized();
}

}  // namespace

void ThirdPersonUserControl::Start() {
    if (!m_Cam)
        if (engine::Camera* main = engine::Camera::Main(world()))
            m_Cam = engine::Ref<engine::Transform>(&main->transform());
    if (!m_Character)
        m_Character = engine::Ref<ThirdPersonCharacter>(gameObject().GetComponent<ThirdPersonCharacter>());
}

void ThirdPersonUserControl::Update() {
    if (!m_Jump) m_Jump = world().input.GetButtonDown("Jump");
}

void ThirdPersonUserControl::FixedUpdate() {
    const engine::Input& in = world().input;
    if (fisrt) {
        h = in.GetAxis("Mouse X");
        FirstPersonLook();
        // Pulling back in first person does not walk backwards: it stops.
        const float forward = in.GetAxis("Vertical");
        v = forward > 0.0f ? forward : 0.0f;
    } else {
        h = in.GetAxis("Horizontal");
        v = in.GetAxis("Vertical");
    }
    if (const engine::Transform* cam = m_Cam.get()) {
        m_CamForward = GroundForward(*cam);
        Vector3 right = cam->right();
        right.y = 0.0f;
        right =
            right.sqrMagnitude() > 1e-6f ? right.normalized() : Vector3::Cross(Vector3::up(), m_CamForward);
        m_Move = m_CamForward * v + right * h;
    } else {
        m_Move = Vector3::forward() * v + Vector3::right() * h;
    }
    // A diagonal stick is no faster than a straight one; walking is half of running.
    if (m_Move.magnitude() > 1.0f) m_Move = m_Move.normalized();
    if (!in.GetKey(kRunKey)) m_Move = m_Move * kWalkShare;
    if (ThirdPersonCharacter* c = m_Character.get()) c->Move(m_Move, m_Jump);
    m_Jump = false;
}

void ThirdPersonUserControl::FirstPersonLook() {
    if (world().time.timeScale() < std::numeric_limits<float>::min()) return;
    m_LookY += world().input.GetAxis("Mouse Y") * world().time.fixedDeltaTime() * m_TurnSpeed;
    m_LookY = engine::Mathf::Clamp(m_LookY, 0.0f, 2.5f);
    if (m_target) m_target->SetLocalPosition({0.0f, m_LookY, 1.0f});
}
