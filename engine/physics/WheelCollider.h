#pragma once
#include <memory>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/JointSpring.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/WheelFrictionCurve.h"
#include "engine/physics/WheelHit.h"
#include "engine/scene/Component.h"

namespace engine {

class Rigidbody;

// A ray-cast wheel of the Rigidbody above it. Each physics step, before the body is integrated,
// it casts a ray from its centre down its object's -up axis over suspensionDistance + radius,
// pushes the body up with the suspension and applies the tyre forces at the contact.
//
// Suspension: compression c runs from 0 (fully extended, wheel centre at centre - up *
// suspensionDistance) to suspensionDistance. Force along the up axis = sprungMass * |g| +
// spring * (c - targetPosition * suspensionDistance) + damper * dc/dt, never pulling. The damper
// is implicit (it uses the compression speed at the end of the step, for all wheels of a body
// together), so no damper and mass can make a hard landing explode. The sprung mass is the body's
// mass shared between its wheels by the position of its centre of mass, so a loaded body rests with
// each wheel at its target position.
//
// Tyre: forward and sideways forces from their friction curves times the suspension force, each
// limited to what stops the contact's slip within one step, so a body at rest does not jitter.
// Wheel spin is integrated in substeps from motor, brake, tyre and damping torques, coupled to the
// contact's speed. A body with a braked, locked, grounded wheel and no motor torque that has all
// but stopped is held exactly at rest (where the locked tyres' grip can hold it on the slope).
//
// Units: metres, kilograms, newtons, N*m for torques, degrees for steerAngle (positive turns
// right), revolutions per minute for rpm.
class WheelCollider : public Component {
public:
    WheelCollider();
    ~WheelCollider() override;

    Vector3 center{};  // wheel centre at full compression, in the object's local space
    float radius = 0.5f;
    float suspensionDistance = 0.3f;
    JointSpring suspensionSpring{};
    float mass = 20.0f;                  // of the wheel: its spin inertia is mass * radius^2 / 2
    float wheelDampingRate = 0.25f;      // N*m per rad/s, against the spin
    float forceAppPointDistance = 0.0f;  // tyre forces act this far above the contact, along up
    WheelFrictionCurve forwardFriction = WheelFrictionCurve::Forward();
    WheelFrictionCurve sidewaysFriction = WheelFrictionCurve::Sideways();

    float motorTorque = 0.0f;  // drives the spin forward (negative: backward)
    float brakeTorque = 0.0f;  // opposes the spin, never reverses it (values < 0 read as 0)
    float steerAngle = 0.0f;
    // Substeps of the spin integration per physics step.
    int substeps = 8;

    // Spin in revolutions per minute (positive rolling forward).
    float rpm() const { return rpm_; }
    // Stops the spin at once (a body put somewhere at rest).
    void StopSpin() {
        omega_ = 0.0f;
        rpm_ = 0.0f;
    }
    bool isGrounded() const { return grounded_; }
    // The contact of the last step; false when the wheel was in the air.
    bool GetGroundHit(WheelHit& hit) const;
    // World pose of the wheel for its mesh: centre at the current suspension length, turned by the
    // steer angle and the accumulated spin.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    // The mass this wheel carries (see above).
    float sprungMass() const { return sprungMass_; }
    // Compression in metres after the last step (0 in the air).
    float compression() const { return compression_; }

    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The ray the physics world casts for this wheel: from the centre down the suspension.
    Vector3 RayOrigin() const;
    Vector3 RayDirection() const;
    float RayLength() const;

private:
    // The contact found by Prepare, used by Apply.
    struct Contact {
        Vector3 point{}, normal{}, up{}, velocity{};  // velocity of the body relative to the ground
        float rawCompression = 0.0f;
        float closing = 0.0f;  // compression speed, m/s
        Rigidbody* ground = nullptr;
        Collider* collider = nullptr;
    };
    // False when the wheel is in the air (then it has already spun freely for this step).
    bool Prepare(float dt, float sprungMass, const RaycastHit* ground);
    // N*s/m for the joint damper solve: the damper, or a stiff stop when bottomed out.
    float DamperCoefficient() const;
    void Apply(float dt, Vector3 gravity, float damperForce);
    void Unground(float dt);
    // Integrates the spin in substeps against the ground; `force` is the mean tyre force along the
    // rolling direction on the body.
    void Spin(float dt, float vLong, float slopeAccel, float load, float contactMass, float& force);
    Vector3 SteeredForward() const;

    float rpm_ = 0.0f;
    float omega_ = 0.0f;      // rad/s
    float spinAngle_ = 0.0f;  // degrees, for the pose
    float compression_ = 0.0f;
    float sprungMass_ = 0.0f;
    bool grounded_ = false;
    bool locked_ = false;  // braked with no spin after the last step
    bool registered_ = false;
    // 1 / the number of wheels on the body: each wheel's one-step limits use this part of the body's
    // effective mass, so that wheels acting together never overshoot.
    float massShare_ = 1.0f;
    WheelHit hit_{};
    Contact contact_{};
    friend class PhysicsWorld;
};

}  // namespace engine
