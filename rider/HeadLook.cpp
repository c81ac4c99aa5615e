/*
 * Gathers the look axes into a clamped offset on the physics step and writes it as the target's
 * local position; RestauraPosition eases the same offset back.
 */
#include "rider/HeadLook.h"

#include <limits>

#include "engine/loop/World.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

void HeadLook::FixedUpdate() {
    // With time stopped the offset stays put.
    if (world().time.timeScale() < std::numeric_limits<float>::min()) return;
    const float step = world().time.fixedDeltaTime() * m_TurnSpeed;
    m_LookX = engine::Mathf::Clamp(m_LookX + world().input.GetAxis("Mouse X") * step, -5.0f, 5.0f);
    m_LookY = engine::Mathf::Clamp(m_LookY + world().input.GetAxis("Mouse Y") * step, 0.0f, 6.0f);
    Place();
}

void HeadLook::RestauraPosition() {
    // A step of 0.02 s at speed 4 covers 8 % of the way left, so the return takes repeated calls.
    const float t = world().time.fixedDeltaTime() * m_TurnSpeed;
    m_LookX = engine::Mathf::Lerp(m_LookX, 0.0f, t);
    m_LookY = engine::Mathf::Lerp(m_LookY, 3.0f, t);
    Place();
}

void HeadLook::Place() {
    if (m_target) m_target->SetLocalPosition({m_LookX, m_LookY, 1.0f});
}
