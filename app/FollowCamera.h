#pragma once
#include "app/CameraPose.h"

namespace quirandel::app {

// A camera that trails behind a moving target (the motorcycle) and looks a little ahead of it,
// turning with the target's heading but not with its lean or pitch.
class FollowCamera {
public:
    float distance = 4.5f;
    float height = 1.8f;
    float lookHeight = 0.9f;
    float stiffness = 6.0f;  // how fast the camera catches up, per second

    // Moves towards the place behind `target` facing `forward`; snaps there on the first call.
    CameraPose Follow(engine::Vector3 target, engine::Vector3 forward, float dt);
    // Swings the camera round the target by `degrees` (clockwise seen from above), as the player
    // turns it; the swing stays until turned back.
    void Orbit(float degrees);
    // Moves the camera nearer (steps > 0) or farther, within 2.5 to 15 m.
    void Zoom(float steps);
    void Reset() { placed_ = false; }
    // Moves the camera with the world when the floating origin shifts it by `delta`.
    void Shift(engine::Vector3 delta) { position_ = position_ + delta; }

private:
    bool placed_ = false;
    engine::Vector3 position_{};
    engine::Vector3 heading_{0, 0, 1};
    float orbit_ = 0;  // degrees
};

}  // namespace quirandel::app
