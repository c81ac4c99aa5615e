/*
 * Ties a scene object to one Bullet body whose frame sits at the centre of mass, while the
 * object's Transform stays at its own origin. Setters store values and pass them on once
 * EnsureBody has made the body; RebuildShape remakes shape, centre of mass and moments together
 * from the colliders. Around a step, PrepareStep takes in Transform changes made by logic and
 * applies drag, and FinishStep writes the simulated pose back. The stored Transform version tells
 * those two writers apart, and com_ converts between the two frames, so both must stay in step
 * with the pose.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// Bullet reads zero mass as immovable, and SetMass divides by the previous mass, so the mass has
// to stay above zero.
constexpr float kMinMass = 1e-7f;
constexpr float kFriction = 0.6f;

// Bullet turns a zero moment into a zero inverse, which would block rotation about that axis; the
// floor keeps all three axes able to turn.
Vector3 ClampInertia(Vector3 i) { return Vector3::Max(i, Vector3{1e-6f, 1e-6f, 1e-6f}); }

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool IsFinitePose(const Transform& t) {
    const Quaternion q = t.rotation();
    return Finite(t.position()) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
           std::isfinite(q.w);
}

}  // namespace

// The Bullet shape of a body and what it was made from, so that a new centre of mass can move its
// points without rebuilding it. Points and child poses are kept in the object's frame; the shape
// holds them shifted by -centreOfMass (Bullet's body frame sits at the centre of mass).
struct Rigidbody::Shape {
    // Hull and Spheres fill points (Spheres also radii, one per point); Compound fills children
    // and childPoses, one pose per child.
    enum class Kind { Empty, Hull, Spheres, Compound };
    Kind kind = Kind::Empty;
    std::unique_ptr<btCollisionShape> root;
    // btCompoundShape holds plain pointers to its children, so they are owned here and must live
    // as long as root is in use.
    std::vector<std::unique_ptr<btCollisionShape>> children;
    std::vector<btTransform> childPoses;
    std::vector<btVector3> points;
    std::vector<btScalar> radii;
};

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

// Looks the system up without creating it, so the result is checked for null; OnEnable uses
// System() instead, which creates it.
PhysicsWorld* Rigidbody::physics() const { return world().FindSystem<PhysicsWorld>(); }

btDiscreteDynamicsWorld* Rigidbody::dynamics() const {
    PhysicsWorld* p = physics();
    return p && inWorld_ ? p->bullet() : nullptr;
}

// Does nothing once a body exists, so any entry point may call it. The body starts with an empty
// shape until RebuildShape supplies the real one, and takes over velocities that were set before
// it existed. Previous and current pose start equal, so interpolation has no jump to blend.
void Rigidbody::EnsureBody() {
    if (body_) return;
    shape_ = std::make_unique<Shape>();
    shape_->root = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, shape_->root.get(), ToBt(inertia_));
    info.m_friction = kFriction;
    info.m_linearDamping = 0.0f;  // drag is ours
    info.m_angularDamping = 0.0f;
    body_ = std::make_unique<btRigidBody>(info);
    proxy_ = std::make_unique<PhysicsProxy>();
    proxy_->body = this;
    SetProxy(*body_, proxy_.get());
    body_->setLinearVelocity(ToBt(pendingVelocity_));
    body_->setAngularVelocity(ToBt(pendingAngularVelocity_));
    PushPoseFromTransform();
    prevPosition_ = currPosition_;
    prevRotation_ = currRotation_;
    ApplyMassProperties();
    ApplyFlags();
}

void Rigidbody::Awake() { EnsureBody(); }

void Rigidbody::OnEnable() {
    EnsureBody();
    world().System<PhysicsWorld>().Register(this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* p = physics()) p->Unregister(this);
}

void Rigidbody::OnDestroy() {
    if (PhysicsWorld* p = physics()) p->Unregister(this);
}

// NaN, infinity and anything at or below the minimum become kMinMass. Automatic moments are
// proportional to mass, so scaling them replaces a rebuild: going from 2 kg to 6 kg turns (1, 2,
// 3) into (3, 6, 9). Moments set by hand are left alone.
void Rigidbody::SetMass(float kg) {
    const float old = mass_;
    mass_ = std::isfinite(kg) && kg > kMinMass ? kg : kMinMass;
    if (!inertiaSet_)
        inertia_ = ClampInertia(inertia_ * (mass_ / old));  // the automatic tensor scales with mass
    if (body_) ApplyMassProperties();
}

Vector3 Rigidbody::velocity() const { return body_ ? FromBt(body_->getLinearVelocity()) : pendingVelocity_; }

// Non-finite input is ignored and the old velocity kept. The value is stored even without a body,
// for EnsureBody to apply. Setting zero does not wake a sleeping body.
void Rigidbody::SetVelocity(Vector3 v) {
    if (!Finite(v)) return;
    pendingVelocity_ = v;
    if (!body_ || kinematic_) return;
    body_->setLinearVelocity(ToBt(v));
    if (v != Vector3::zero()) body_->activate();
}

Vector3 Rigidbody::angularVelocity() const {
    return body_ ? FromBt(body_->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (!Finite(w)) return;
    pendingAngularVelocity_ = w;
    if (!body_ || kinematic_) return;
    body_->setAngularVelocity(ToBt(w));
    if (w != Vector3::zero()) body_->activate();
}

// Bullet expects the point relative to the centre of mass and returns v + w x r. With w = (0, 2,
// 0) and r = (3, 0, 0) the spin adds (0, 0, -6). Before the body exists, spin is left out.
Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    if (!body_) return pendingVelocity_;
    return FromBt(body_->getVelocityInLocalPoint(ToBt(worldPoint) - body_->getWorldTransform().getOrigin()));
}

// Once set by hand, the centre survives later rebuilds until ResetCenterOfMass. With a dirty
// shape, storing it is enough, because RebuildShape shifts the new shape by com_.
void Rigidbody::SetCenterOfMass(Vector3 local) {
    if (!Finite(local)) return;
    comSet_ = true;
    if (!body_ || shapeDirty_) {
        com_ = local;  // taken when the shape is built
        return;
    }
    ApplyComShift(local);
}

// The automatic centre depends on the colliders, so it is computed at the next rebuild; com_ keeps
// the old value until then, and centerOfMass() forces that rebuild when the body is registered.
void Rigidbody::ResetCenterOfMass() {
    comSet_ = false;
    shapeDirty_ = true;
    if (PhysicsWorld* p = physics()) p->MarkDirty(this);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    SyncIfDirty();
    if (!body_) return transform().position() + transform().rotation() * com_;
    return FromBt(body_->getWorldTransform().getOrigin());
}

// Lets a const getter return up-to-date results by syncing the whole physics world, which can also
// rebuild other bodies. An unregistered body is skipped and reports its stored values.
void Rigidbody::SyncIfDirty() const {
    if (!shapeDirty_ || !registered_) return;
    if (PhysicsWorld* p = physics()) p->SyncTransforms();
}

// A centre set by hand is not changed by a rebuild, so it can be returned without the cost of a
// sync.
Vector3 Rigidbody::centerOfMass() const {
    if (!comSet_) SyncIfDirty();
    return com_;
}

Vector3 Rigidbody::inertiaTensor() const {
    if (!inertiaSet_) SyncIfDirty();
    return inertia_;
}

// Moments are taken about the object's own axes through the centre of mass. From here on neither
// SetMass nor a rebuild alters them, until ResetInertiaTensor.
void Rigidbody::SetInertiaTensor(Vector3 principalMoments) {
    if (!Finite(principalMoments)) return;
    inertia_ = ClampInertia(principalMoments);
    inertiaSet_ = true;
    if (body_) ApplyMassProperties();
}

void Rigidbody::ResetInertiaTensor() {
    inertiaSet_ = false;
    shapeDirty_ = true;
    if (PhysicsWorld* p = physics()) p->MarkDirty(this);
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    if (!body_) return;
    // Bullet needs a body out of the world while its mass and flags change kind.
    btDiscreteDynamicsWorld* dw = dynamics();
    if (dw) dw->removeRigidBody(body_.get());
    if (kinematic_) {
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
    }
    ApplyMassProperties();
    ApplyFlags();
    if (!kinematic_ && !neverSleeps()) body_->forceActivationState(ACTIVE_TAG);  // an idle kinematic slept
    body_->activate(true);
    PushPoseFromTransform();
    // dw was fetched before the removal, so it is non-null exactly when the body was in the world.
    // Adding it again makes Bullet choose its collision group and body lists from the new mass and
    // flags.
    if (dw) {
        dw->addRigidBody(body_.get());
    } else {
        shapeDirty_ = true;  // out of the world (a kinematic body with no shape): rebuilt on next sync
        if (PhysicsWorld* p = physics(); p && registered_) p->MarkDirty(this);
    }
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    if (body_) ApplyFlags();
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    if (body_) ApplyFlags();
}

// NaN and negative values become 0. Infinity is kept, and neverSleeps() reads it as a request to
// stay awake.
void Rigidbody::SetSleepThreshold(float energyPerKg) {
    sleepThreshold_ = std::isnan(energyPerKg) ? 0.0f : std::max(0.0f, energyPerKg);
    if (body_) ApplyFlags();
}

// Kinematic bodies count as never sleeping here, yet PrepareStep still parks idle ones by forcing
// their state.
bool Rigidbody::neverSleeps() const {
    return kinematic_ || hasWheels_ || !(sleepThreshold_ < std::numeric_limits<float>::max());
}

bool Rigidbody::IsSleeping() const { return body_ && body_->getActivationState() == ISLAND_SLEEPING; }

// The forced form also reaches kinematic bodies, which a plain activate() skips.
void Rigidbody::WakeUp() {
    if (body_) body_->activate(true);
}

// Velocities are cleared first, otherwise the body would resume its old motion when something
// wakes it.
void Rigidbody::Sleep() {
    if (!body_ || neverSleeps()) return;
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
}

// Testing the squared length rejects NaN, infinity and vectors so long that their square
// overflows. Forces act over the step, impulses at once: for 2 kg, a value of 10 and a 0.02 s
// step, Force adds 0.1 m/s, Acceleration 0.2, Impulse 5 and VelocityChange 10.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!body_ || kinematic_ || !std::isfinite(force.sqrMagnitude())) return;
    body_->activate();
    switch (mode) {
        case ForceMode::Force: body_->applyCentralForce(ToBt(force)); break;
        case ForceMode::Acceleration: body_->applyCentralForce(ToBt(force * mass_)); break;
        case ForceMode::Impulse: body_->applyCentralImpulse(ToBt(force)); break;
        case ForceMode::VelocityChange: body_->applyCentralImpulse(ToBt(force * mass_)); break;
    }
}

void Rigidbody::AddRelativeForce(Vector3 localForce, ForceMode mode) {
    AddForce(transform().rotation() * localForce, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    if (!body_ || kinematic_ || !std::isfinite(force.sqrMagnitude())) return;
    body_->activate();
    // Bullet measures the lever arm from the body origin, which is the centre of mass, so a push
    // through that point causes no spin.
    btVector3 rel = ToBt(worldPoint) - body_->getWorldTransform().getOrigin();
    switch (mode) {
        case ForceMode::Force: body_->applyForce(ToBt(force), rel); break;
        case ForceMode::Acceleration: body_->applyForce(ToBt(force * mass_), rel); break;
        case ForceMode::Impulse: body_->applyImpulse(ToBt(force), rel); break;
        case ForceMode::VelocityChange: body_->applyImpulse(ToBt(force * mass_), rel); break;
    }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!body_ || kinematic_ || !std::isfinite(torque.sqrMagnitude())) return;
    body_->activate();
    switch (mode) {
        case ForceMode::Force: body_->applyTorque(ToBt(torque)); break;
        case ForceMode::Impulse: body_->applyTorqueImpulse(ToBt(torque)); break;
        case ForceMode::Acceleration:
        case ForceMode::VelocityChange: {
            // Mass ignored: scale by the inertia so the angular change is the same for any body.
            btVector3 local = body_->getWorldTransform().getBasis().transpose() * ToBt(torque);
            // inertia_ is diagonal only in the body's axes, hence the turn into that frame and
            // back. With moments (2, 4, 8) and no rotation, (0, 3, 0) becomes (0, 12, 0), and
            // Bullet's division by 4 gives back 3.
            local *= ToBt(inertia_);
            btVector3 worldTorque = body_->getWorldTransform().getBasis() * local;
            if (mode == ForceMode::Acceleration) body_->applyTorque(worldTorque);
            else body_->applyTorqueImpulse(worldTorque);
            break;
        }
    }
}

void Rigidbody::AddRelativeTorque(Vector3 localTorque, ForceMode mode) {
    AddTorque(transform().rotation() * localTorque, mode);
}

Vector3 Rigidbody::position() const { return currPosition_; }
Quaternion Rigidbody::rotation() const { return currRotation_; }

// Writes the Transform alone; position() and the Bullet body keep the old pose until the changed
// version is noticed, for instance by PrepareStep.
void Rigidbody::MovePosition(Vector3 p) { transform().SetPosition(p); }
void Rigidbody::MoveRotation(Quaternion q) { transform().SetRotation(q); }

// Blends the poses from before and after the last step: with x going from 2 to 4, alpha 0.25 gives
// 2.5.
Vector3 Rigidbody::InterpolatedPosition(float alpha) const {
    return Vector3::Lerp(prevPosition_, currPosition_, alpha);
}

Quaternion Rigidbody::InterpolatedRotation(float alpha) const {
    return Quaternion::Slerp(prevRotation_, currRotation_, alpha);
}

void Rigidbody::ApplyMassProperties() {
    if (kinematic_) {
        // Zero mass is how Bullet expresses a body that forces and contacts cannot move; mass_ and
        // inertia_ keep their values for a later switch back.
        body_->setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
        body_->setMassProps(mass_, ToBt(ClampInertia(inertia_)));
    }
    body_->updateInertiaTensor();
}

// Derives all Bullet flags and limits afresh from the fields, so it can be called after any
// change. Where mass changes kind too, ApplyMassProperties runs first, because Bullet uses the
// mass to turn gravity into a force.
void Rigidbody::ApplyFlags() {
    // Without the gyroscopic term, a body free of torque keeps its angular velocity even when its
    // moments differ.
    body_->setFlags(body_->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    PhysicsWorld* p = physics();
    Vector3 g = p ? p->gravity() : Vector3{0.0f, -9.81f, 0.0f};
    if (useGravity_ && !kinematic_) {
        body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(ToBt(g));
    } else {
        // Zero gravity alone would not last: Bullet gives a dynamic body the world's gravity when
        // it is added, unless this flag is set.
        body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(btVector3(0, 0, 0));
    }
    int cf = body_->getCollisionFlags() &
             ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (kinematic_) cf |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (shape_ && shape_->kind == Shape::Kind::Empty) cf |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body_->setCollisionFlags(cf);
    // Bullet's ordinary state setter refuses to leave DISABLE_DEACTIVATION, so the forced one is
    // needed in both directions.
    if (neverSleeps()) {
        body_->forceActivationState(DISABLE_DEACTIVATION);
    } else if (body_->getActivationState() == DISABLE_DEACTIVATION) {
        body_->forceActivationState(ACTIVE_TAG);
    }
    // Our threshold is kinetic energy per kilogram; Bullet's are speeds.
    const float speed = std::sqrt(2.0f * std::min(sleepThreshold_, 1e6f));
    // From e = v * v / 2, a threshold of 0.005 gives 0.1, used as m/s and as rad/s. The cap at 1e6
    // keeps an infinite threshold from reaching Bullet.
    body_->setSleepingThresholds(speed, speed);
    // A frozen axis gets factor 0, which cancels forces and impulses along it; freezing Y alone
    // gives (1, 0, 1).
    auto free = [this](uint32_t flag) { return (constraints_ & flag) ? 0.0f : 1.0f; };
    body_->setLinearFactor(btVector3(free(kFreezePositionX), free(kFreezePositionY), free(kFreezePositionZ)));
    body_->setAngularFactor(
        btVector3(free(kFreezeRotationX), free(kFreezeRotationY), free(kFreezeRotationZ)));
    body_->setDamping(0.0f, 0.0f);
    const bool ccd = !kinematic_ && ccdExtent_ > 0.0f;
    // A body moving further than its smallest half extent in one step is swept as a sphere. Half
    // extents (0.2, 0.5, 1) give a threshold of 0.2 and a radius of 0.1; a threshold of 0 turns
    // sweeping off.
    body_->setCcdMotionThreshold(ccd ? ccdExtent_ : 0.0f);
    body_->setCcdSweptSphereRadius(ccd ? ccdExtent_ * 0.5f : 0.0f);
}

// A collider of the body, placed in the body object's frame.
struct Rigidbody::PlacedPart {
    Collider* c;
    // Measured from the object's origin, not from the centre of mass; ShiftShape subtracts that
    // later.
    Vector3 pos;
    Quaternion rot;
    Vector3 scale;
};

// The order matters. The body leaves the world before its shape is replaced; com_ must be known
// before ShiftShape and the moments; the shifted shape is needed for the sweep extent; ApplyFlags
// reads that extent and the shape kind; and the pose is placed using the new com_ before the body
// is added again.
void Rigidbody::RebuildShape(const std::vector<Collider*>& parts) {
    EnsureBody();
    btDiscreteDynamicsWorld* dw = physics() ? physics()->bullet() : nullptr;
    if (inWorld_ && dw) dw->removeRigidBody(body_.get());
    inWorld_ = false;

    proxy_->parts = parts;
    const std::vector<PlacedPart> placed = Place(parts);
    if (!comSet_) com_ = AutomaticCenterOfMass(placed);
    shape_ = BuildShape(placed);
    body_->setCollisionShape(shape_->root.get());
    // A Bullet body has one friction and one bounciness, so the first collider in the list decides
    // both.
    body_->setFriction(parts.empty() ? kFriction : std::max(0.0f, parts.front()->friction));
    body_->setRestitution(parts.empty() ? 0.0f : std::clamp(parts.front()->bounciness, 0.0f, 1.0f));
    ShiftShape();
    // Without colliders there is no volume to share out, so each moment equals the mass: 5 kg
    // gives (5, 5, 5).
    if (!inertiaSet_)
        inertia_ = placed.empty() ? Vector3::one() * mass_ : ClampInertia(AutomaticInertia(placed));
    UpdateCcdExtent();
    shapeDirty_ = false;
    ApplyMassProperties();
    ApplyFlags();
    PushPoseFromTransform();
    // A kinematic body without colliders has nothing to do in Bullet (logic moves its Transform).
    if (dw && !(kinematic_ && placed.empty())) {
        dw->addRigidBody(body_.get());
        inWorld_ = true;
    }
}

// Only position and rotation of the body object are removed. Offsets stay in world lengths, and
// the collider's full world scale travels along to size its shape.
std::vector<Rigidbody::PlacedPart> Rigidbody::Place(const std::vector<Collider*>& parts) const {
    const Transform& self = transform();
    const Vector3 selfPos = self.position();
    const Quaternion inv = Quaternion::Inverse(self.rotation());
    std::vector<PlacedPart> placed;
    for (Collider* c : parts) {
        const Transform& t = c->transform();
        placed.push_back(
            {c, inv * (t.position() - selfPos), (inv * t.rotation()).normalized(), t.lossyScale()});
    }
    return placed;
}

Vector3 Rigidbody::AutomaticCenterOfMass(const std::vector<PlacedPart>& placed) {
    // The centroid of the colliders, weighted by volume.
    Vector3 weighted{};
    float volume = 0.0f;
    for (const PlacedPart& p : placed) {
        // The floor gives a collider without volume a tiny weight and keeps the sum above zero.
        // Volumes 1 at x = 0 and 3 at x = 4 put the centre at x = 3.
        float v = std::max(p.c->Volume(p.scale), 1e-9f);
        weighted += (p.pos + p.rot * Vector3::Scale(p.c->LocalCentroid(), p.scale)) * v;
        volume += v;
    }
    return volume > 0.0f ? weighted / volume : Vector3::zero();
}

std::unique_ptr<Rigidbody::Shape> Rigidbody::BuildShape(const std::vector<PlacedPart>& placed) const {
    // One convex shape keeps continuous collision detection working; a compound does not.
    std::vector<btVector3> hull;
    std::vector<btScalar> radii;
    bool allPoints = !placed.empty();
    int roundParts = 0;
    for (const PlacedPart& p : placed) {
        std::vector<Vector3> pts;
        float r = 0.0f;
        // A non-convex collider is reduced to its hull points on a dynamic body; on a kinematic
        // one it keeps its own shape and forces a compound.
        const bool convexForm = (p.c->convex() || !kinematic_) && p.c->HullPoints(p.scale, pts, r);
        if (!convexForm) {
            allPoints = false;
            continue;
        }
        if (r > 0.0f) ++roundParts;
        for (Vector3 q : pts) {
            hull.push_back(ToBt(p.pos + p.rot * q));
            radii.push_back(r);
        }
    }
    auto next = std::make_unique<Shape>();
    if (placed.empty()) {
        next->kind = Shape::Kind::Empty;
        next->root = std::make_unique<btEmptyShape>();
    } else if (allPoints && roundParts == 0) {
        next->kind = Shape::Kind::Hull;
        next->points = hull;
        auto h = std::make_unique<btConvexHullShape>();
        // Bounds are not recalculated per point, as ShiftShape moves the points and recalculates
        // once afterwards.
        for (const btVector3& q : hull) h->addPoint(q, false);
        h->setMargin(Collider::kHullMargin);
        next->root = std::move(h);
    } else if (allPoints && placed.size() == 1) {
        next->kind = Shape::Kind::Spheres;
        next->points = hull;
        next->radii = radii;
        next->root =
            std::make_unique<btMultiSphereShape>(hull.data(), radii.data(), static_cast<int>(hull.size()));
    } else {
        BuildCompound(placed, *next);
    }
    return next;
}

void Rigidbody::BuildCompound(const std::vector<PlacedPart>& placed, Shape& out) {
    out.kind = Shape::Kind::Compound;
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(placed.size()));
    for (const PlacedPart& p : placed) {
        auto child = p.c->CreateShape(p.scale);
        // ShapeCenter is in the collider's unscaled frame, so it is scaled, then rotated, then
        // offset. The pose is also stored unshifted, as the base for later centre changes.
        btTransform pose = ToBt(p.pos + p.rot * Vector3::Scale(p.c->ShapeCenter(), p.scale), p.rot);
        out.childPoses.push_back(pose);
        compound->addChildShape(pose, child.get());
        out.children.push_back(std::move(child));
    }
    out.root = std::move(compound);
}

Vector3 Rigidbody::AutomaticInertia(const std::vector<PlacedPart>& placed) const {
    // Each collider a solid block of its extent in the body's axes (a ball for a sphere), its share
    // of the mass by volume, moved to the centre of mass.
    float volumeSum = 0.0f;
    for (const PlacedPart& p : placed) volumeSum += std::max(p.c->Volume(p.scale), 1e-9f);
    Vector3 total{};
    for (const PlacedPart& p : placed) {
        // The volume floor matches the one in the sum, so the shares add up to mass_: 10 kg over
        // volumes 1 and 3 gives 2.5 and 7.5.
        const float m = mass_ * std::max(p.c->Volume(p.scale), 1e-9f) / volumeSum;
        total += PartInertia(p, m);
    }
    return total;
}

Vector3 Rigidbody::PartInertia(const PlacedPart& p, float m) const {
    std::vector<Vector3> pts;
    float r = 0.0f;
    Vector3 lo{}, hi{};
    // Without hull points both corners stay at zero, and the collider counts as a point mass at
    // the object's origin.
    if (p.c->HullPoints(p.scale, pts, r) && !pts.empty()) {
        // Box corners sit in by the hull margin; add it back for the true extent.
        const float pad = r > 0.0f ? r : Collider::kHullMargin;
        lo = hi = p.pos + p.rot * pts.front();
        for (Vector3 q : pts) {
            lo = Vector3::Min(lo, p.pos + p.rot * q);
            hi = Vector3::Max(hi, p.pos + p.rot * q);
        }
        lo -= Vector3::one() * pad;
        hi += Vector3::one() * pad;
    }
    const Vector3 size = hi - lo;
    const Vector3 d = (lo + hi) * 0.5f - com_;
    // One point with a radius is a ball. Otherwise the solid box formula applies: 12 kg and size
    // (1, 2, 3) give (13, 10, 5).
    Vector3 own = pts.size() == 1 && r > 0.0f ? Vector3::one() * (0.4f * m * r * r)
                                              : Vector3{m / 12 * (size.y * size.y + size.z * size.z),
                                                        m / 12 * (size.x * size.x + size.z * size.z),
                                                        m / 12 * (size.x * size.x + size.y * size.y)};
    // Parallel-axis term for a part away from the centre of mass: 12 kg at d = (2, 0, 0) adds (0,
    // 48, 48). Off-diagonal products are dropped.
    return own +
           Vector3{m * (d.y * d.y + d.z * d.z), m * (d.x * d.x + d.z * d.z), m * (d.x * d.x + d.y * d.y)};
}

// Needs the bounds that ShiftShape recalculates for a hull. Empty and compound shapes keep 0,
// which leaves sweeping off.
void Rigidbody::UpdateCcdExtent() {
    ccdExtent_ = 0.0f;
    if (shape_->kind == Shape::Kind::Hull || shape_->kind == Shape::Kind::Spheres) {
        btVector3 lo, hi;
        shape_->root->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 half = (hi - lo) * 0.5f;
        ccdExtent_ = std::min({half.x(), half.y(), half.z()});
    }
}

// Starts from the stored unshifted points and poses, so repeated calls replace the previous shift
// and do not add to it.
void Rigidbody::ShiftShape() {
    const btVector3 shift = ToBt(-com_);
    switch (shape_->kind) {
        case Shape::Kind::Empty: break;
        case Shape::Kind::Hull: {
            auto* h = static_cast<btConvexHullShape*>(shape_->root.get());
            btVector3* pts = h->getUnscaledPoints();
            for (size_t i = 0; i < shape_->points.size(); ++i) pts[i] = shape_->points[i] + shift;
            h->recalcLocalAabb();
            break;
        }
        case Shape::Kind::Spheres: {
            std::vector<btVector3> moved;
            for (const btVector3& q : shape_->points) moved.push_back(q + shift);
            // The sphere centres cannot be edited in place. Assigning root destroys the old shape,
            // so the body must then be pointed at the new one.
            shape_->root = std::make_unique<btMultiSphereShape>(moved.data(), shape_->radii.data(),
                                                                static_cast<int>(moved.size()));
            body_->setCollisionShape(shape_->root.get());
            break;
        }
        case Shape::Kind::Compound: {
            auto* c = static_cast<btCompoundShape*>(shape_->root.get());
            const int n = c->getNumChildShapes();
            for (int i = 0; i < n; ++i) {
                btTransform pose = shape_->childPoses[static_cast<size_t>(i)];
                pose.setOrigin(pose.getOrigin() + shift);
                // The compound's bounds are recalculated once, with the last child.
                c->updateChildTransform(i, pose, i == n - 1);
            }
            break;
        }
    }
}

void Rigidbody::ApplyComShift(Vector3 newCom) {
    if (newCom == com_) return;
    // The body frame sits at the centre of mass: move it by R * (new - old) so the object stays
    // put, and add w x d to the velocity so every point of the body keeps its velocity.
    btTransform t = body_->getWorldTransform();
    const btVector3 d = t.getBasis() * ToBt(newCom - com_);
    t.setOrigin(t.getOrigin() + d);
    body_->setWorldTransform(t);
    // Bullet derives a kinematic body's velocity from the gap between this transform and the world
    // one; shifting both keeps the move from looking like motion.
    btTransform it = body_->getInterpolationWorldTransform();
    it.setOrigin(it.getOrigin() + d);
    body_->setInterpolationWorldTransform(it);
    if (!kinematic_) {
        // With w = (0, 0, 2) and d = (1, 0, 0) this adds (0, 2, 0), the speed the new centre
        // already had as a point of the body.
        body_->setLinearVelocity(body_->getLinearVelocity() + body_->getAngularVelocity().cross(d));
        body_->setInterpolationLinearVelocity(body_->getLinearVelocity());
    }
    com_ = newCom;
    ShiftShape();
    RefreshBroadphase();
}

void Rigidbody::RefreshBroadphase() {
    btDiscreteDynamicsWorld* dw = dynamics();
    if (!dw || !body_->getBroadphaseHandle()) return;
    // Cached contact points were computed for the old shape offsets.
    dw->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(body_->getBroadphaseHandle(),
                                                                        dw->getDispatcher());
    // Refits the bounding box now, so a query before the next step finds the body where it stands.
    dw->updateSingleAabb(body_.get());
}

void Rigidbody::PushPoseFromTransform() {
    const Transform& t = transform();
    // Recorded before the pose check, so a broken pose counts as seen and is not tried again until
    // the Transform changes.
    transformVersion_ = t.version();
    parked_ = false;               // moved by logic (the floating origin): parked again where it now stands
    if (!IsFinitePose(t)) return;  // a broken pose from logic would poison the broadphase
    const Vector3 p = t.position();
    const Quaternion q = t.rotation();
    btTransform bt = ToBt(p + q * com_, q);
    // Setting both transforms makes this a teleport, with no velocity derived from the jump; the
    // kinematic path in PrepareStep sets the world transform alone to get that velocity.
    body_->setWorldTransform(bt);
    body_->setInterpolationWorldTransform(bt);
    transformVersion_ = t.version();
    currPosition_ = p;
    currRotation_ = q;
    if (inWorld_) RefreshBroadphase();
}

void Rigidbody::PrepareStep(float dt) {
    prevPosition_ = currPosition_;
    prevRotation_ = currRotation_;
    if (kinematic_) {
        // Kinematic bodies follow their Transform; Bullet derives their velocity. One that has not
        // moved sleeps, so thousands of them (city props) cost nothing per step.
        const Transform& t = transform();
        if (t.version() == transformVersion_) {
            if (body_->getActivationState() != ISLAND_SLEEPING) {
                body_->setLinearVelocity(btVector3(0, 0, 0));
                body_->setAngularVelocity(btVector3(0, 0, 0));
                body_->forceActivationState(ISLAND_SLEEPING);
            }
            return;
        }
        // The version is left unrecorded, so the pose is checked again next step.
        if (!IsFinitePose(t)) return;
        // Bullet skips sleeping bodies when deriving kinematic velocities, so a parked one has to
        // be woken before the step.
        body_->forceActivationState(DISABLE_DEACTIVATION);
        body_->setWorldTransform(ToBt(t.position() + t.rotation() * com_, t.rotation()));
        transformVersion_ = t.version();
        currPosition_ = t.position();
        currRotation_ = t.rotation();
        return;
    }
    if (transform().version() != transformVersion_) {
        PushPoseFromTransform();
        // Interpolation must not sweep the body across a jump made by logic, so both poses are set
        // to the destination.
        prevPosition_ = currPosition_;
        prevRotation_ = currRotation_;
        body_->activate();
    }
    if (body_->getActivationState() == ISLAND_SLEEPING) return;
    // Drag 2 over 0.02 s keeps 0.96 of the speed. The floor at 0 makes heavy drag stop the body,
    // where a negative factor would reverse it.
    const btScalar lin = std::max(0.0f, 1.0f - std::max(0.0f, drag) * dt);
    const btScalar ang = std::max(0.0f, 1.0f - std::max(0.0f, angularDrag) * dt);
    btVector3 w = body_->getAngularVelocity() * ang;
    const btScalar wMax = std::max(0.0f, maxAngularVelocity);
    // Scales the spin without turning its axis: 10 rad/s with a limit of 7 is multiplied by 0.7.
    if (w.length2() > wMax * wMax) w *= wMax / w.length();
    body_->setLinearVelocity(body_->getLinearVelocity() * lin);
    body_->setAngularVelocity(w);
}

void Rigidbody::FinishStep() {
    // Kinematic and sleeping bodies did not move: nothing to write back.
    if (kinematic_ || !body_->isActive()) return;
    const btTransform& bt = body_->getWorldTransform();
    const Quaternion q = FromBt(bt.getRotation()).normalized();
    // Reverses the offset in PushPoseFromTransform: an unrotated body at (5, 3, 0) with centre (0,
    // 1, 0) puts the object at (5, 2, 0).
    const Vector3 p = FromBt(bt.getOrigin()) - q * com_;
    Transform& t = transform();
    t.SetPositionAndRotation(p, q);
    // Must follow the write, or the next PrepareStep would take this result for a move by logic
    // and push it back as a teleport.
    transformVersion_ = t.version();
    currPosition_ = t.position();
    currRotation_ = t.rotation();
}

}  // namespace engine
