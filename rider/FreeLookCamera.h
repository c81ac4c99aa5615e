#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Transform;
}  // namespace engine

// The orbiting view: the camera circles the target at `distance`, looking at a point above it; the
// look axes and the camera axis swing it round and tilt it, the wheel zooms it.
class FreeLookCamera : public engine::Component {
public:
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> view;  // the camera under this rig (see FollowCamera::view)
    float distance = 4.0f;
    float lookHeight = 1.4f;
    float turnSpeed = 1.5f;           // degrees per unit of look axis
    float yaw = 0.0f, pitch = 15.0f;  // degrees; pitch 0 level, positive looking down

    // Places the camera for the current yaw and pitch around the target.
    void Place();
    void LateUpdate() override;

private:
    static constexpr float kWallMargin = 0.25f;  // how far short of a wall the camera stops
    static constexpr float kNearest = 0.5f;      // never closer to the look point than this
    // How far back along `back` from `centre` the camera may stand (at most `distance`).
    float ClearDistance(engine::Vector3 centre, engine::Vector3 back);
};
