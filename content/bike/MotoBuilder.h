#pragma once
#include "content/bike/MotoModel.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class BikeController;

namespace engine {
class Object;
class Rigidbody;
class Scene;
class Transform;
class WheelCollider;
}  // namespace engine

namespace quirandel::content {

// What BuildMoto made, for the scene builder and the tests.
struct MotoObjects {
    engine::Object* root = nullptr;  // tag "Moto"; its origin is on the ground between the wheels
    BikeController* controller = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::WheelCollider* frontWheel = nullptr;
    engine::WheelCollider* rearWheel = nullptr;
    engine::Transform* headlight = nullptr;  // lamps, for the lights controller
    engine::Transform* tailLight = nullptr;
};

// A motorcycle of `model` standing upright at `position` (on the ground) facing `rotation`:
// a rigid body with a body collider and two wheel colliders, the riding dynamics set from the
// model, its lamps (Luzes), and visible parts (frame, tank, seat, fork, swing-arm, wheels, handlebar, lamps).
MotoObjects BuildMoto(engine::Scene& scene, const MotoModel& model, engine::Vector3 position,
                      engine::Quaternion rotation = engine::Quaternion::identity());

}  // namespace quirandel::content
