#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kRadToDeg = 57.2957795131f;
// Below this speed, slip is measured against it instead, so that slip stays finite at rest.
constexpr float kMinSlipSpeed = 0.5f;

float Sign(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

// Mass the body shows to a push at `point` along `dir` (less than its mass when the push also turns
// it), never more than `share`.
float EffectiveMass(const Rigidbody& rb, Vector3 point, Vector3 dir, float share) {
    const btRigidBody* body = rb.bullet();
    if (!body || rb.isKinematic()) return share;
    const btScalar denom = body->computeImpulseDenominator(ToBt(point), ToBt(dir));
    if (!(denom > 0.0f)) return share;
    return std::min(share, 1.0f / denom);
}

}  // namespace

WheelCollider::WheelCollider() = default;
WheelCollider::~WheelCollider() = default;

Rigidbody* WheelCollider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent()) {
        if (auto* rb = t->gameObject().GetComponent<Rigidbody>()) return rb;
    }
    return nullptr;
}

void WheelCollider::OnEnable() { world().System<PhysicsWorld>().Register(this); }

void WheelCollider::OnDisable() {
    if (auto* p = world().FindSystem<PhysicsWorld>()) p->Unregister(this);
    grounded_ = false;
    compression_ = 0.0f;
}

void WheelCollider::OnDestroy() {
    if (auto* p = world().FindSystem<PhysicsWorld>()) p->Unregister(this);
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

Vector3 WheelCollider::RayOrigin() const { return transform().TransformPoint(center); }
Vector3 WheelCollider::RayDirection() const { return -transform().up(); }
float WheelCollider::RayLength() const { return std::max(0.0f, suspensionDistance) + std::max(0.0f, radius); }

Vector3 WheelCollider::SteeredForward() const {
    const Transform& t = transform();
    return t.rotation() * (Quaternion::AngleAxis(steerAngle, Vector3::up()) * Vector3::forward());
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Transform& t = transform();
    const float travel = std::max(0.0f, suspensionDistance);
    const float drop = grounded_ ? travel - std::min(compression_, travel) : travel;
    position = RayOrigin() - t.up() * drop;
    rotation = t.rotation() * Quaternion::AngleAxis(steerAngle, Vector3::up()) *
               Quaternion::AngleAxis(spinAngle_, Vector3::right());
}

void WheelCollider::Spin(float dt, float vLong, float slopeAccel, float load, float contactMass,
                         float& force) {
    const int n = std::clamp(substeps, 1, 64);
    const float h = dt / static_cast<float>(n);
    const float r = std::max(radius, 1e-3f);
    const float inertia = std::max(0.5f * mass * r * r, 1e-4f);
    const float brake = std::isfinite(brakeTorque) ? std::max(0.0f, brakeTorque) : 0.0f;
    const float damping = std::isfinite(wheelDampingRate) ? std::max(0.0f, wheelDampingRate) : 0.0f;
    const float motor = std::isfinite(motorTorque) ? motorTorque : 0.0f;
    if (!std::isfinite(omega_)) omega_ = 0.0f;
    // How fast a unit of tyre force closes the gap between wheel surface and ground over a substep.
    const float closeRate = h * (r * r / inertia + (contactMass > 0.0f ? 1.0f / contactMass : 0.0f));
    float v = vLong;  // the contact's speed along the tyre, moving with the force applied so far
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) {
        omega_ += (motor - damping * omega_) * h / inertia;
        v += slopeAccel * h;
        if (load > 0.0f) {
            const float slipSpeed = omega_ * r - v;
            const float slip = slipSpeed / std::max({std::fabs(v), std::fabs(omega_ * r), kMinSlipSpeed});
            // Grip from the curve, but never more than brings wheel and ground to the same speed.
            const float grip =
                std::min(forwardFriction.Evaluate(slip) * load, std::fabs(slipSpeed) / closeRate);
            const float f = Sign(slipSpeed) * grip;
            omega_ -= f * r * h / inertia;
            if (contactMass > 0.0f) v += f * h / contactMass;
            sum += f;
        }
        const float stop = brake * h / inertia;
        omega_ = std::fabs(omega_) <= stop ? 0.0f : omega_ - Sign(omega_) * stop;
    }
    force = sum / static_cast<float>(n);
}

void WheelCollider::Unground(float dt) {
    grounded_ = false;
    compression_ = 0.0f;
    hit_ = WheelHit{};
    float unused = 0.0f;
    Spin(dt, 0.0f, 0.0f, 0.0f, 0.0f, unused);
}

bool WheelCollider::Prepare(float dt, float sprung, const RaycastHit* ground) {
    sprungMass_ = std::max(0.0f, sprung);
    Rigidbody* rb = attachedRigidbody();
    if (!ground || !rb || !(dt > 0.0f)) {
        Unground(dt);
        rpm_ = omega_ * 60.0f / kTwoPi;
        spinAngle_ = std::fmod(spinAngle_ + omega_ * dt * kRadToDeg, 360.0f);
        locked_ = brakeTorque > 0.0f && omega_ == 0.0f;
        return false;
    }
    Contact& k = contact_;
    k.up = transform().up();
    k.point = ground->point;
    k.normal = ground->normal;
    const float travel = std::max(0.0f, suspensionDistance);
    k.rawCompression = travel - (ground->distance - std::max(0.0f, radius));
    compression_ = std::clamp(k.rawCompression, 0.0f, travel);
    k.velocity = rb->GetPointVelocity(k.point);
    if (ground->rigidbody) k.velocity -= ground->rigidbody->GetPointVelocity(k.point);
    k.ground = ground->rigidbody && !ground->rigidbody->isKinematic() ? ground->rigidbody : nullptr;
    k.collider = ground->collider;
    k.closing = -Vector3::Dot(k.velocity, k.up);
    return true;
}

float WheelCollider::DamperCoefficient() const {
    const float damper =
        std::isfinite(suspensionSpring.damper) ? std::max(0.0f, suspensionSpring.damper) : 0.0f;
    // Bottomed out and still closing: a stop that the implicit solve turns into "no closer".
    const bool bottomed =
        contact_.rawCompression > std::max(0.0f, suspensionDistance) && contact_.closing > 0.0f;
    return bottomed ? damper + 1e7f : damper;
}

void WheelCollider::Apply(float dt, Vector3 gravity, float damperForce) {
    Rigidbody* rb = attachedRigidbody();
    const Contact& k = contact_;
    const Vector3 up = k.up, p = k.point, n = k.normal;
    Rigidbody* other = k.ground;
    const float travel = std::max(0.0f, suspensionDistance);

    // Suspension: preload for the carried weight, spring about the target, damper; never pulling.
    const float spring = suspensionSpring.spring * (compression_ - suspensionSpring.targetPosition * travel);
    float load = sprungMass_ * gravity.magnitude() + spring + damperForce;
    if (k.rawCompression > travel) load += suspensionSpring.spring * (k.rawCompression - travel);
    if (!std::isfinite(load)) load = 0.0f;
    load = std::max(0.0f, load);
    rb->AddForceAtPosition(up * load, p);
    if (other) other->AddForceAtPosition(-up * load, p);

    // Tyre directions along the ground.
    Vector3 fwd = Vector3::ProjectOnPlane(SteeredForward(), n).normalized();
    if (fwd == Vector3::zero()) fwd = Vector3::Cross(transform().right(), n).normalized();
    const Vector3 side = Vector3::Cross(n, fwd);
    const float vLong = Vector3::Dot(k.velocity, fwd);
    const float vLat = Vector3::Dot(k.velocity, side);
    // What gravity will add to the contact's slip this step, so a held body stays held on a slope.
    const Vector3 gAlong = Vector3::ProjectOnPlane(gravity, n);
    const float vLatNext = vLat + Vector3::Dot(gAlong, side) * dt;

    float longForce = 0.0f;
    const float contactMass = EffectiveMass(*rb, p, fwd, sprungMass_) * massShare_;
    const float alongAccel =
        Vector3::Dot(gAlong, fwd) + Vector3::Dot(up * load, fwd) / std::max(contactMass, 1e-6f);
    Spin(dt, vLong, alongAccel, load, contactMass, longForce);
    const float surface = omega_ * std::max(radius, 1e-3f);

    const float slipAngle = std::atan2(vLat, std::max(std::fabs(vLong), 0.1f));
    const float latGrip = sidewaysFriction.Evaluate(slipAngle) * load;
    const float latMass = EffectiveMass(*rb, p, side, sprungMass_) * massShare_;
    // The suspension pushes along the wheel's up axis; leaned over, part of that push is sideways
    // along the ground, and the tyre holds against it in the same step.
    const float vLatNext2 = vLatNext + Vector3::Dot(up * load, side) * dt / std::max(latMass, 1e-6f);
    const float latCap = latMass * std::fabs(vLatNext2) / dt;
    const float latForce = -Sign(vLatNext2) * std::min(latGrip, latCap);

    const Vector3 at = p + up * forceAppPointDistance;
    const Vector3 tyre = fwd * longForce + side * latForce;
    rb->AddForceAtPosition(tyre, at);
    if (other) other->AddForceAtPosition(-tyre, at);

    grounded_ = true;
    locked_ = brakeTorque > 0.0f && omega_ == 0.0f;
    hit_.point = p;
    hit_.normal = n;
    hit_.forwardDir = fwd;
    hit_.sidewaysDir = side;
    hit_.force = load;
    hit_.forwardSlip = (surface - vLong) / std::max({std::fabs(vLong), std::fabs(surface), kMinSlipSpeed});
    hit_.sidewaysSlip = slipAngle;
    hit_.collider = k.collider;
    rpm_ = omega_ * 60.0f / kTwoPi;
    spinAngle_ = std::fmod(spinAngle_ + omega_ * dt * kRadToDeg, 360.0f);
}

}  // namespace engine
