#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/scene/Component.h"

class btRigidBody;
class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class PhysicsWorld;
struct PhysicsProxy;

// A simulated body. Its object's Transform follows the body after every physics step; when logic
// writes the Transform, the body is moved there (velocity kept) before the next step.
//
// Units: kilograms, metres, seconds; angular velocity in radians per second about world axes.
// Non-trigger colliders on this object and on its children (down to the next Rigidbody) make its
// shape. Settings may be changed before or after the component is enabled.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    // Per-step damping applied by the physics world itself: v *= max(0, 1 - drag * dt), the same for
    // the angular velocity with angularDrag. Read and write at any time.
    float drag = 0.0f;
    float angularDrag = 0.05f;
    // Angular speed limit in rad/s, applied every step.
    float maxAngularVelocity = 50.0f;
    // Interpolated render poses are kept either way; this tells the front end to use them.
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;

    float mass() const { return mass_; }
    void SetMass(float kg);  // values <= 0 are taken as 1e-7 kg

    // World-space velocity of the object's centre of mass, m/s.
    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 w);
    // Velocity of a world-space point moving with the body.
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    // Centre of mass in the object's local space (object scale ignored). Until set, the centroid of
    // the colliders. Setting it does not move the object, keeps the velocity of every point of the
    // body and keeps the inertia tensor; cheap enough to do every step.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(Vector3 local);
    void ResetCenterOfMass();  // back to the colliders' centroid
    Vector3 worldCenterOfMass() const;

    // Principal moments of inertia in kg*m^2 about the body's local axes at the centre of mass.
    // Until set, computed from the colliders and the mass (reading it builds the shape if needed, so
    // a start hook reads the real value).
    Vector3 inertiaTensor() const;
    void SetInertiaTensor(Vector3 principalMoments);
    void ResetInertiaTensor();

    // A kinematic body is moved only by its Transform (or MovePosition/MoveRotation) and pushes
    // dynamic bodies; forces do nothing to it.
    bool isKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints c);
    // Kinetic energy per kilogram ((v^2 + w^2) / 2) below which the body may fall asleep.
    // std::numeric_limits<float>::max() (or infinity) means it never sleeps.
    float sleepThreshold() const { return sleepThreshold_; }
    void SetSleepThreshold(float energyPerKg);
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    // Forces are accumulated and used by the next physics step; impulses change velocity at once.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 localTorque, ForceMode mode = ForceMode::Force);

    // World pose of the object as of the last physics step (equal to the Transform unless logic
    // moved it since).
    Vector3 position() const;
    Quaternion rotation() const;
    // Teleports the body (velocity kept). For kinematic bodies the move happens in the next step.
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);

    // Render pose between the previous step (alpha 0) and the last one (alpha 1), for drawing;
    // alpha is Time::interpolationAlpha().
    Vector3 InterpolatedPosition(float alpha) const;
    Quaternion InterpolatedRotation(float alpha) const;

    // Lifecycle.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Internal to the physics world.
    btRigidBody* bullet() const { return body_.get(); }
    PhysicsProxy* proxy() const { return proxy_.get(); }
    bool registered() const { return registered_; }

private:
    friend class PhysicsWorld;
    struct Shape;

    PhysicsWorld* physics() const;
    // Builds the shape now if colliders changed since, so derived values read true.
    void SyncIfDirty() const;
    btDiscreteDynamicsWorld* dynamics() const;
    void EnsureBody();
    // Rebuilds the shape from the colliders that make the body (in registration order), puts the
    // body at its Transform and adds it to the physics world.
    void RebuildShape(const std::vector<Collider*>& parts);
    struct PlacedPart;
    std::vector<PlacedPart> Place(const std::vector<Collider*>& parts) const;
    static Vector3 AutomaticCenterOfMass(const std::vector<PlacedPart>& placed);
    std::unique_ptr<Shape> BuildShape(const std::vector<PlacedPart>& placed) const;
    static void BuildCompound(const std::vector<PlacedPart>& placed, Shape& out);
    Vector3 AutomaticInertia(const std::vector<PlacedPart>& placed) const;
    Vector3 PartInertia(const PlacedPart& p, float m) const;
    void UpdateCcdExtent();
    void ApplyMassProperties();
    void ApplyFlags();
    void ApplyComShift(Vector3 newCom);
    void ShiftShape();
    void RefreshBroadphase();
    // Before a step: follow a Transform moved by logic, apply drag; after it: write the Transform.
    void PrepareStep(float dt);
    void FinishStep();
    void PushPoseFromTransform();
    bool neverSleeps() const;

    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<Shape> shape_;
    std::unique_ptr<PhysicsProxy> proxy_;
    float mass_ = 1.0f;
    Vector3 com_{};
    bool comSet_ = false;
    Vector3 inertia_{1, 1, 1};
    bool inertiaSet_ = false;
    bool kinematic_ = false;
    bool useGravity_ = true;
    RigidbodyConstraints constraints_ = kConstraintsNone;
    float sleepThreshold_ = 0.005f;
    bool shapeDirty_ = true;
    bool inWorld_ = false;
    bool registered_ = false;
    bool hasWheels_ = false;  // set by the physics world: wheel forces need an awake body
    float ccdExtent_ = 0.0f;
    bool parked_ = false;  // held still by its braked wheels (see PhysicsWorld)
    Vector3 parkedPosition_{};
    Quaternion parkedRotation_{};
    uint64_t transformVersion_ = 0;
    uint64_t physicsSeq_ = 0;  // registration order in the physics world
    Vector3 pendingVelocity_{};
    Vector3 pendingAngularVelocity_{};
    Vector3 prevPosition_{}, currPosition_{};
    Quaternion prevRotation_{}, currRotation_{};
};

}  // namespace engine
