#include "world/FloatingOrigin.h"

#include <limits>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/Ignore.h"

void FloatingOrigin::LateUpdate() {
    engine::Vector3 offset = transform().position();
    offset.y = 0.0f;
    if (offset.magnitude() <= threshold) return;
    Shift(offset);
}

void FloatingOrigin::Shift(engine::Vector3 offset) {
    // Inactive roots too: a hidden place or a parked motorcycle shown later must be where the rest
    // of the world is by then.
    for (engine::Object* root : gameObject().scene().rootObjects()) {
        if (root->destroyed() || root->GetComponent<Ignore>()) continue;
        engine::Transform& t = root->transform();
        t.SetPosition(t.position() - offset);
        engine::Rigidbody* body = root->GetComponent<engine::Rigidbody>();
        if (body && physicsThreshold > 0.0f) {
            const engine::Vector3 p = t.position();
            const bool far = p.sqrMagnitude() > physicsThreshold * physicsThreshold;
            body->SetSleepThreshold(far ? std::numeric_limits<float>::max() : defaultSleepThreshold);
        }
    }
    lastShift = offset * -1.0f;
    ++shifts;
}
