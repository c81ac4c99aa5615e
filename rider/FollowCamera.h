#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Transform;
}  // namespace engine

// The scene's riding camera rig: it trails behind a moving target (the motorcycle in play when no
// target is set) and looks a little ahead of it, turning with the target's heading but not with its
// lean or pitch. It moves its own object, which carries the Camera the front end draws with; the
// player swings it round with the camera axis and pointer drags, and zooms it with the wheel.
class FollowCamera : public engine::Component {
public:
    float distance = 4.5f;
    float height = 1.8f;
    float lookHeight = 0.9f;
    float stiffness = 6.0f;  // how fast the camera catches up, per second
    engine::Ref<engine::Transform> target;
    // The camera under this rig (under its pivot); when set, the rig is placed so that this one ends
    // up at the pose the follow works out, wherever the pivot holds it.
    engine::Ref<engine::Transform> view;

    // Moves towards the place behind `target` facing `forward` after `dt` seconds; snaps there on
    // the first call.
    void Follow(engine::Vector3 target, engine::Vector3 forward, float dt);
    // Swings the camera round the target by `degrees` (clockwise seen from above), as the player
    // turns it; the swing stays until turned back.
    void Orbit(float degrees);
    // Moves the camera nearer (steps > 0) or farther, within 2.5 to 15 m.
    void Zoom(float steps);
    void Reset() { placed_ = false; }

    void LateUpdate() override;

    // Puts `rig` so that `view` (a transform under it, or none: the rig itself) is at the pose.
    static void PlaceRigForView(engine::Transform& rig, const engine::Transform* view,
                                engine::Vector3 position, engine::Quaternion rotation);

private:
    const engine::Transform* Target() const;

    bool placed_ = false;
    engine::Vector3 position_{};
    engine::Vector3 heading_{0, 0, 1};
    float orbit_ = 0;     // degrees
    int seenShifts_ = 0;  // floating-origin shifts the rig has followed
};
