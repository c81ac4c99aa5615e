#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <iterator>
#include <type_traits>
#include <unordered_map>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include "engine/loop/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SuspensionSolver.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/Ref.h"

namespace engine {

namespace {

constexpr float kMaxRayLength = 1e5f;

btScalar MeanOf(const btCollisionObject* a, const btCollisionObject* b,
                btScalar (btCollisionObject::*get)() const) {
    return ((a->*get)() + (b->*get)()) * 0.5f;
}
btScalar MeanFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return MeanOf(a, b, &btCollisionObject::getFriction);
}
btScalar MeanRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return MeanOf(a, b, &btCollisionObject::getRestitution);
}
// A body held by its brakes is put exactly at rest below these speeds.
constexpr float kRestSpeed = 0.05f;
constexpr float kRestAngularSpeed = 0.05f;

enum class TriggerEvent { Enter, Stay, Exit };

bool Usable(const Collider* c) { return c && !c->destroyed() && c->isActiveAndEnabled(); }

bool LayerIn(const Collider& c, int mask) {
    const int layer = c.gameObject().layer;
    return layer >= 0 && layer < 32 && (static_cast<unsigned>(mask) & (1u << layer)) != 0;
}

// Every ray hit Bullet finds, with the compound child it hit.
struct AllRayHits : btCollisionWorld::RayResultCallback {
    struct Hit {
        const btCollisionObject* object;
        btScalar fraction;
        btVector3 normal;
        int part;
    };
    std::vector<Hit> hits;
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        hits.push_back({r.m_collisionObject, r.m_hitFraction, n, part});
        return m_closestHitFraction;  // keep the whole ray
    }
};

// Narrow-phase overlaps of one object with the others: objects with a penetrating contact point.
struct Overlaps : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    std::function<bool(const btCollisionObject*)> accept;
    struct Found {
        const btCollisionObject* object;
        int part;
        btVector3 point;
    };
    std::vector<Found> found;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return other != self && (!accept || accept(other));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0.0f) return 0;
        const bool selfFirst = w0->getCollisionObject() == self;
        const btCollisionObject* other = selfFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        found.push_back({other, selfFirst ? index1 : index0,
                         selfFirst ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA()});
        return 0;
    }
};

// Triggers' own objects carry this mark in their second user index.
constexpr int kTriggerMark = 1;
// Broadphase group of a trigger that follows a body (Bullet's own groups use the lower bits).
constexpr int kMovingTriggerGroup = 64;

bool IsTriggerObject(const btCollisionObject* o) { return o->getUserIndex2() == kTriggerMark; }

// Triggers meet others in the broadphase so their candidates are known, but get no contact
// manifolds: their overlaps are tested after the step.
struct Dispatcher : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (IsTriggerObject(a) || IsTriggerObject(b)) return false;
        return btCollisionDispatcher::needsCollision(a, b);
    }
};

// Static meshes build their search trees when first reached (MeshCollider): this gives one its
// tree, also inside a compound, before Bullet walks it.
void BuildSearchTrees(btCollisionShape* shape) {
    if (shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
        auto* mesh = static_cast<btBvhTriangleMeshShape*>(shape);
        if (!mesh->getOptimizedBvh()) mesh->buildOptimizedBvh();
    } else if (shape->isCompound()) {
        auto* compound = static_cast<btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i) BuildSearchTrees(compound->getChildShape(i));
    }
}

// Ray casts and sweeps (the queries' own and Bullet's continuous collision detection) walk a mesh's
// tree directly rather than through its shape: each candidate they find here gets its tree first.
struct Broadphase : btDbvtBroadphase {
    struct Candidates : btBroadphaseRayCallback {
        btBroadphaseRayCallback& inner;
        explicit Candidates(btBroadphaseRayCallback& c) : inner(c) {
            m_rayDirectionInverse = c.m_rayDirectionInverse;
            std::copy(std::begin(c.m_signs), std::end(c.m_signs), std::begin(m_signs));
            m_lambda_max = c.m_lambda_max;
        }
        bool process(const btBroadphaseProxy* proxy) override {
            BuildSearchTrees(static_cast<btCollisionObject*>(proxy->m_clientObject)->getCollisionShape());
            return inner.process(proxy);
        }
    };
    void rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
                 const btVector3& aabbMin, const btVector3& aabbMax) override {
        Candidates candidates(callback);
        btDbvtBroadphase::rayTest(from, to, candidates, aabbMin, aabbMax);
    }
};

// Bullet's pools start with room for 4 096 contact manifolds and collision algorithms, written
// through at once (megabytes a world); a scene has a few dozen touching pairs. Past the pools Bullet
// allocates each one on its own, which changes nothing but where it lives.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace

struct PhysicsWorld::TriggerPair {
    uint32_t a, b;  // ids, a < b
    Ref<Collider> ca, cb;
    bool operator<(const TriggerPair& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool operator==(const TriggerPair& o) const { return a == o.a && b == o.b; }
};

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config{PoolSizes()};
    Dispatcher dispatcher{&config};
    Broadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};

    // Registered colliders by id. A removal leaves a gap (its id kept for the search), closed at the
    // next insertion or sync, so taking down a scene of many colliders is not quadratic.
    struct ColliderEntry {
        uint32_t id;
        Collider* collider;
    };
    std::vector<ColliderEntry> colliderEntries;
    size_t colliderGaps = 0;
    void CloseGaps() {
        if (colliderGaps == 0) return;
        std::erase_if(colliderEntries, [](const ColliderEntry& e) { return e.collider == nullptr; });
        colliderGaps = 0;
    }
    void InsertCollider(uint32_t id, Collider* c) {
        CloseGaps();
        auto at = std::upper_bound(colliderEntries.begin(), colliderEntries.end(), id,
                                   [](uint32_t x, const ColliderEntry& e) { return x < e.id; });
        colliderEntries.insert(at, {id, c});
    }
    void RemoveCollider(uint32_t id, Collider* c) {
        auto at = std::lower_bound(colliderEntries.begin(), colliderEntries.end(), id,
                                   [](const ColliderEntry& e, uint32_t x) { return e.id < x; });
        if (at == colliderEntries.end() || at->collider != c) return;
        at->collider = nullptr;
        ++colliderGaps;
    }
    // The registered colliders in id order.
    template <class F>
    void ForEachCollider(F&& fn) const {
        for (const ColliderEntry& e : colliderEntries) {
            if (e.collider) fn(e.collider);
        }
    }
    std::vector<Rigidbody*> bodies;  // registered, in registration order
    std::vector<WheelCollider*> wheels;
    std::vector<CharacterJoint*> joints;
    uint32_t nextId = 1;
    bool membershipDirty = true;  // a body came or went: colliders must find their bodies again
    bool collidersDirty = true;
    uint64_t nextBodySeq = 1;
    // The registered colliders and bodies of each object that carries any: the sync looks only at
    // these among the objects that moved.
    struct Carried {
        std::vector<Collider*> colliders;
        std::vector<Rigidbody*> bodies;
    };
    std::unordered_map<const Object*, Carried> tracked;
    // Most objects a sync walks past carry nothing: one bit per hash of an object's address, set
    // for each tracked one, answers "certainly not tracked" without the map. Bits of objects no
    // longer tracked stay until enough have gone to rebuild them.
    static constexpr int kFilterBits = 14;
    std::array<uint64_t, (size_t{1} << kFilterBits) / 64> maybeTracked{};
    size_t staleBits = 0;
    static size_t FilterBit(const Object* o) {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(o) * 0x9E3779B97F4A7C15ull) >>
                                   (64 - kFilterBits));
    }
    void MarkTracked(const Object* o) {
        const size_t bit = FilterBit(o);
        maybeTracked[bit / 64] |= uint64_t{1} << (bit % 64);
    }
    const Carried* Find(const Object* o) const {
        const size_t bit = FilterBit(o);
        if (!(maybeTracked[bit / 64] >> (bit % 64) & 1)) return nullptr;
        auto it = tracked.find(o);
        return it == tracked.end() ? nullptr : &it->second;
    }
    template <class T>
    void Track(const Object& o, T* item) {
        Carried& k = tracked[&o];
        MarkTracked(&o);
        if constexpr (std::is_same_v<T, Collider>) k.colliders.push_back(item);
        else k.bodies.push_back(item);
    }
    template <class T>
    void Untrack(const Object& o, T* item) {
        auto it = tracked.find(&o);
        if (it == tracked.end()) return;
        if constexpr (std::is_same_v<T, Collider>) std::erase(it->second.colliders, item);
        else std::erase(it->second.bodies, item);
        if (!it->second.colliders.empty() || !it->second.bodies.empty()) return;
        tracked.erase(it);
        if (++staleBits <= tracked.size() + 64) return;
        maybeTracked.fill(0);
        for (const auto& entry : tracked) MarkTracked(entry.first);
        staleBits = 0;
    }
    // Trigger colliders with an object of their own in Bullet.
    int triggerObjects = 0;

    using Pair = TriggerPair;
    std::vector<Pair> pairs;

    // The wheels of each body this step, in the order of their registration.
    struct WheelGroup {
        Rigidbody* body;
        std::vector<WheelCollider*> wheels;
    };
    std::vector<WheelGroup> wheelGroups;

    Impl() {
        // Only awake objects get their bounds refreshed each step; static geometry and triggers are
        // put to sleep when added and refreshed by the sync when logic moves them.
        dynamics.setForceUpdateAllAabbs(false);
        dynamics.getSolverInfo().m_splitImpulse = 1;
    }
};

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
    impl_->dynamics.setGravity(ToBt(gravity_));
    // Bullet multiplies the two surfaces' values; ours are combined by their mean.
    gCalculateCombinedFrictionCallback = &MeanFriction;
    gCalculateCombinedRestitutionCallback = &MeanRestitution;
}

PhysicsWorld::~PhysicsWorld() {
    // Components outlive nothing here, but unlink whatever is left so Bullet never sees freed objects.
    for (CharacterJoint* j : impl_->joints) {
        RemoveJoint(*j);
        j->registered_ = false;
    }
    impl_->ForEachCollider([this](Collider* c) {
        if (c->object_) impl_->dynamics.removeCollisionObject(c->object_.get());
        c->registered_ = false;
    });
    for (Rigidbody* rb : impl_->bodies) {
        if (rb->inWorld_) impl_->dynamics.removeRigidBody(rb->bullet());
        rb->inWorld_ = false;
        rb->registered_ = false;
    }
}

btDiscreteDynamicsWorld* PhysicsWorld::bullet() const { return &impl_->dynamics; }

void PhysicsWorld::SetGravity(Vector3 g) {
    gravity_ = g;
    impl_->dynamics.setGravity(ToBt(g));
    for (Rigidbody* rb : impl_->bodies) rb->ApplyFlags();
}

// ---- registration ----

void PhysicsWorld::Register(Collider* c) {
    if (c->registered_) return;
    if (c->id_ == 0) c->id_ = impl_->nextId++;
    impl_->InsertCollider(c->id_, c);
    c->registered_ = true;
    c->dirty_ = true;
    c->attached_ = nullptr;
    impl_->collidersDirty = true;
    impl_->Track(c->gameObject(), c);
}

void PhysicsWorld::Unregister(Collider* c, bool destroyed) {
    for (WheelCollider* w : impl_->wheels) {
        if (w->hit_.collider == c) w->hit_.collider = nullptr;  // never hand out a gone collider
        if (w->contact_.collider == c) w->contact_.collider = nullptr;
    }
    if (destroyed) {
        auto& p = impl_->pairs;
        p.erase(std::remove_if(p.begin(), p.end(),
                               [c](const Impl::Pair& q) { return q.a == c->id_ || q.b == c->id_; }),
                p.end());
    }
    if (!c->registered_) return;
    if (c->object_) {
        if (IsTriggerObject(c->object_.get())) --impl_->triggerObjects;
        impl_->dynamics.removeCollisionObject(c->object_.get());
        c->object_.reset();
        c->shape_.reset();
    }
    if (c->attached_) c->attached_->shapeDirty_ = true;
    impl_->RemoveCollider(c->id_, c);
    impl_->Untrack(c->gameObject(), c);
    c->registered_ = false;
    c->attached_ = nullptr;
    c->dirty_ = true;
    impl_->collidersDirty = true;
}

void PhysicsWorld::Register(Rigidbody* rb) {
    if (rb->registered_) return;
    rb->registered_ = true;
    rb->shapeDirty_ = true;
    rb->physicsSeq_ = impl_->nextBodySeq++;
    impl_->bodies.push_back(rb);
    impl_->Track(rb->gameObject(), rb);
    impl_->membershipDirty = true;
}

void PhysicsWorld::Unregister(Rigidbody* rb) {
    if (!rb->registered_) return;
    if (rb->inWorld_) impl_->dynamics.removeRigidBody(rb->bullet());
    rb->inWorld_ = false;
    rb->registered_ = false;
    impl_->Untrack(rb->gameObject(), rb);
    if (rb->proxy()) rb->proxy()->parts.clear();
    for (CharacterJoint* j : impl_->joints) {
        if (j->builtA_ == rb || j->builtB_ == rb) {
            RemoveJoint(*j);
            j->dirty_ = true;
        }
    }
    // Its colliders become static (or follow another body) at the next sync; never point at it again.
    impl_->ForEachCollider([rb](Collider* c) {
        if (c->attached_ != rb) return;
        c->attached_ = nullptr;
        c->dirty_ = true;
    });
    auto& v = impl_->bodies;
    v.erase(std::remove(v.begin(), v.end(), rb), v.end());
    auto& g = impl_->wheelGroups;
    g.erase(std::remove_if(g.begin(), g.end(), [rb](const Impl::WheelGroup& x) { return x.body == rb; }),
            g.end());
    impl_->membershipDirty = true;
}

void PhysicsWorld::Register(WheelCollider* w) {
    if (w->registered_) return;
    w->registered_ = true;
    impl_->wheels.push_back(w);
}

void PhysicsWorld::Unregister(WheelCollider* w) {
    if (!w->registered_) return;
    w->registered_ = false;
    auto& v = impl_->wheels;
    v.erase(std::remove(v.begin(), v.end(), w), v.end());
    for (auto& g : impl_->wheelGroups)
        g.wheels.erase(std::remove(g.wheels.begin(), g.wheels.end(), w), g.wheels.end());
}

void PhysicsWorld::Register(CharacterJoint* j) {
    if (j->registered_) return;
    j->registered_ = true;
    j->dirty_ = true;
    impl_->joints.push_back(j);
}

void PhysicsWorld::Unregister(CharacterJoint* j) {
    if (!j->registered_) return;
    RemoveJoint(*j);
    j->registered_ = false;
    auto& v = impl_->joints;
    v.erase(std::remove(v.begin(), v.end(), j), v.end());
}

void PhysicsWorld::RemoveJoint(CharacterJoint& j) {
    if (j.constraint_) impl_->dynamics.removeConstraint(j.constraint_.get());
    j.constraint_.reset();
    j.builtA_ = j.builtB_ = nullptr;
}

void PhysicsWorld::MarkDirty(Rigidbody* rb) {
    rb->shapeDirty_ = true;
    impl_->collidersDirty = true;
}

void PhysicsWorld::MarkDirty(Collider* c) {
    c->dirty_ = true;
    if (c->attached_) c->attached_->shapeDirty_ = true;
    impl_->collidersDirty = true;
}

// ---- keeping Bullet in step with the scene ----

namespace {

Rigidbody* RegisteredBodyOf(const Collider& c) {
    Rigidbody* rb = c.attachedRigidbody();
    return rb && rb->isActiveAndEnabled() && rb->registered() ? rb : nullptr;
}

btTransform ColliderPose(const Collider& c) {
    const Transform& t = c.transform();
    const Quaternion q = t.rotation();
    return ToBt(t.position() + q * Vector3::Scale(c.ShapeCenter(), t.lossyScale()), q);
}

}  // namespace

void PhysicsWorld::SyncTransforms() {
    Impl& m = *impl_;
    const std::vector<Transform*> written = world_.transformLog().Drain();
    Moved moved = MovedUnder(written);
    NoticeReattached(moved.colliders);
    if (m.membershipDirty || m.collidersDirty) RebuildColliders();
    SyncJoints(RebuildBodyShapes());
    PushMovedColliders(moved.colliders);
    PushMovedBodies(moved.bodies);
}

PhysicsWorld::Moved PhysicsWorld::MovedUnder(const std::vector<Transform*>& written) const {
    // Everything under a written transform moved with it; nothing else did.
    Moved out;
    std::vector<const Transform*> stack;
    for (const Transform* root : written) {
        stack.push_back(root);
        while (!stack.empty()) {
            const Transform* t = stack.back();
            stack.pop_back();
            for (const Transform* k : t->children()) stack.push_back(k);
            const Impl::Carried* carried = impl_->Find(&t->gameObject());
            if (!carried) continue;
            out.colliders.insert(out.colliders.end(), carried->colliders.begin(), carried->colliders.end());
            out.bodies.insert(out.bodies.end(), carried->bodies.begin(), carried->bodies.end());
        }
    }
    // In registration order, as a scan of every collider and body would visit them.
    std::sort(out.colliders.begin(), out.colliders.end(),
              [](Collider* a, Collider* b) { return a->id_ < b->id_; });
    out.colliders.erase(std::unique(out.colliders.begin(), out.colliders.end()), out.colliders.end());
    std::sort(out.bodies.begin(), out.bodies.end(),
              [](Rigidbody* a, Rigidbody* b) { return a->physicsSeq_ < b->physicsSeq_; });
    out.bodies.erase(std::unique(out.bodies.begin(), out.bodies.end()), out.bodies.end());
    return out;
}

void PhysicsWorld::NoticeReattached(const std::vector<Collider*>& moved) {
    // A collider of its own moved by logic may have been put under a body (or taken from one).
    for (Collider* c : moved) {
        if (c->object_ && !c->dirty_ && c->transform().version() != c->transformVersion_ &&
            RegisteredBodyOf(*c) != c->attached_) {
            c->dirty_ = true;
            impl_->collidersDirty = true;
        }
    }
}

void PhysicsWorld::RebuildColliders() {
    Impl& m = *impl_;
    m.CloseGaps();
    for (const Impl::ColliderEntry& entry : m.colliderEntries) {
        Collider* c = entry.collider;
        if (!m.membershipDirty && !c->dirty_) continue;
        Rigidbody* rb = RegisteredBodyOf(*c);
        if (rb != c->attached_) {
            if (c->attached_) c->attached_->shapeDirty_ = true;
            if (rb) rb->shapeDirty_ = true;
            c->attached_ = rb;
            c->dirty_ = true;
        }
        if (!c->dirty_) continue;
        c->dirty_ = false;
        if (c->object_) {
            if (IsTriggerObject(c->object_.get())) --m.triggerObjects;
            m.dynamics.removeCollisionObject(c->object_.get());
            c->object_.reset();
            c->shape_.reset();
        }
        if (rb && !c->isTrigger()) {
            rb->shapeDirty_ = true;  // a part of the body's shape
            continue;
        }
        AddOwnObject(*c);
    }
    m.membershipDirty = false;
    m.collidersDirty = false;
}

void PhysicsWorld::AddOwnObject(Collider& c) {
    // Static geometry or a trigger: an object of its own.
    c.shape_ = c.CreateShape(c.transform().lossyScale());
    c.object_ = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.object_;
    o.setCollisionShape(c.shape_.get());
    o.setWorldTransform(ColliderPose(c));
    o.setFriction(std::max(0.0f, c.friction));
    o.setRestitution(std::clamp(c.bounciness, 0.0f, 1.0f));
    if (!c.proxy_) c.proxy_ = std::make_unique<PhysicsProxy>();
    c.proxy_->collider = &c;
    c.proxy_->body = nullptr;
    SetProxy(o, c.proxy_.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    c.transformVersion_ = c.transform().version();
    if (c.isTrigger()) {
        // Triggers pair with everything but each other in the broadphase (those pairs are their
        // candidates); one following a body pairs with other triggers too.
        o.setUserIndex2(kTriggerMark);
        ++impl_->triggerObjects;
        const bool moving = c.attached_ != nullptr;
        impl_->dynamics.addCollisionObject(
            &o, moving ? kMovingTriggerGroup : btBroadphaseProxy::SensorTrigger,
            moving ? btBroadphaseProxy::AllFilter
                   : btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::SensorTrigger);
    } else {
        impl_->dynamics.addCollisionObject(&o, btBroadphaseProxy::StaticFilter,
                                           btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
    // At rest: Bullet skips its bounds every step; the sync refreshes them when logic moves it.
    o.setActivationState(ISLAND_SLEEPING);
}

std::vector<Rigidbody*> PhysicsWorld::RebuildBodyShapes() {
    Impl& m = *impl_;
    std::vector<Rigidbody*> rebuilt;
    for (Rigidbody* rb : m.bodies) {
        if (rb->shapeDirty_) rebuilt.push_back(rb);
    }
    if (rebuilt.empty()) return rebuilt;
    // The parts of every body to rebuild, in one pass over the colliders (in id order).
    std::unordered_map<Rigidbody*, std::vector<Collider*>> parts;
    for (Rigidbody* rb : rebuilt) parts[rb];
    m.ForEachCollider([&parts](Collider* c) {
        if (c->isTrigger() || !c->attached_) return;
        if (auto it = parts.find(c->attached_); it != parts.end()) it->second.push_back(c);
    });
    for (Rigidbody* rb : rebuilt) rb->RebuildShape(parts[rb]);
    return rebuilt;
}

void PhysicsWorld::PushMovedColliders(const std::vector<Collider*>& moved) {
    for (Collider* c : moved) {
        if (!c->object_) continue;
        const uint64_t v = c->transform().version();
        if (v == c->transformVersion_) continue;
        c->transformVersion_ = v;
        c->object_->setWorldTransform(ColliderPose(*c));
        impl_->dynamics.updateSingleAabb(c->object_.get());
    }
}

void PhysicsWorld::PushMovedBodies(const std::vector<Rigidbody*>& moved) {
    for (Rigidbody* rb : moved) {
        if (rb->inWorld_ && !rb->isKinematic() && rb->transform().version() != rb->transformVersion_) {
            rb->PushPoseFromTransform();
            rb->bullet()->activate();
        }
    }
}

namespace {

// A frame whose x axis is `axis`.
btMatrix3x3 AxisFrame(Vector3 axis) {
    Vector3 x = axis.normalized();
    if (x == Vector3::zero()) x = Vector3::right();
    Vector3 helper = std::fabs(x.y) < 0.9f ? Vector3::up() : Vector3::forward();
    Vector3 z = Vector3::Cross(x, helper).normalized();
    Vector3 y = Vector3::Cross(z, x);
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

}  // namespace

void PhysicsWorld::SyncJoints(const std::vector<Rigidbody*>& rebuilt) {
    Impl& m = *impl_;
    auto wasRebuilt = [&](Rigidbody* rb) {
        return rb && std::find(rebuilt.begin(), rebuilt.end(), rb) != rebuilt.end();
    };
    for (CharacterJoint* j : m.joints) {
        Rigidbody* a = j->gameObject().GetComponent<Rigidbody>();
        Rigidbody* b = j->connectedBody.get();
        if (a && !a->inWorld_) a = nullptr;
        if (b && !b->inWorld_) b = nullptr;
        const bool wantsB = static_cast<bool>(j->connectedBody) || j->partnered_;
        const bool current =
            j->constraint_ && j->builtA_ == a && j->builtB_ == b && !wasRebuilt(a) && !wasRebuilt(b);
        if (current && !j->dirty_) continue;
        RemoveJoint(*j);
        j->dirty_ = false;
        if (!a || (wantsB && !b) || a == b) continue;
        // Frames in each body's own frame (at its centre of mass), from the poses right now.
        const Transform& t = j->transform();
        const btVector3 pivot = ToBt(t.TransformPoint(j->anchor));
        const btMatrix3x3 axisWorld = btMatrix3x3(ToBt(t.rotation())) * AxisFrame(j->axis);
        auto frameIn = [&](const Rigidbody& rb) {
            const btTransform& bt = rb.bullet()->getWorldTransform();
            btTransform inv = bt.inverse();
            return btTransform(inv.getBasis() * axisWorld, inv * pivot);
        };
        std::unique_ptr<btConeTwistConstraint> c;
        if (b)
            c = std::make_unique<btConeTwistConstraint>(*a->bullet(), *b->bullet(), frameIn(*a), frameIn(*b));
        else c = std::make_unique<btConeTwistConstraint>(*a->bullet(), frameIn(*a));
        const float swing = std::max(0.0f, j->swingLimit) * static_cast<float>(M_PI) / 180.0f;
        const float twist = std::max(0.0f, j->twistLimit) * static_cast<float>(M_PI) / 180.0f;
        c->setLimit(swing, swing, twist);
        m.dynamics.addConstraint(c.get(), true);  // jointed bodies do not collide with each other
        j->constraint_ = std::move(c);
        j->builtA_ = a;
        j->builtB_ = b;
        j->partnered_ = b != nullptr;
    }
}

void PhysicsWorld::SceneUnloading() {}

// ---- queries ----

namespace {

Collider* PartOf(const PhysicsProxy& proxy, int part, Vector3 point, Vector3 normal) {
    if (proxy.collider) return proxy.collider;
    if (proxy.parts.empty()) return nullptr;
    if (proxy.parts.size() == 1) return proxy.parts.front();
    if (proxy.body && proxy.body->bullet() &&
        proxy.body->bullet()->getCollisionShape()->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        if (part >= 0 && static_cast<size_t>(part) < proxy.parts.size())
            return proxy.parts[static_cast<size_t>(part)];
    }
    // One hull for several colliders: the one under the surface at the hit.
    const Vector3 inside = point - normal * 1e-3f;
    for (Collider* c : proxy.parts) {
        if (c->ContainsPoint(inside)) return c;
    }
    return proxy.parts.front();
}

}  // namespace

std::vector<RaycastHit> PhysicsWorld::RayQuery(Vector3 origin, Vector3 direction, float maxDistance,
                                               int layerMask, bool includeTriggers) const {
    std::vector<RaycastHit> out;
    const Vector3 dir = direction.normalized();
    if (dir == Vector3::zero() || !(maxDistance > 0.0f) || !std::isfinite(origin.sqrMagnitude())) return out;
    const float length = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    AllRayHits cb;
    // The GJK cast is exact to a micrometre on boxes; the default sub-simplex one is off by up to a
    // centimetre, which a wheel's spring turns into jitter.
    cb.m_flags =
        btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    impl_->dynamics.rayTest(from, to, cb);
    std::stable_sort(cb.hits.begin(), cb.hits.end(), [](const AllRayHits::Hit& a, const AllRayHits::Hit& b) {
        return a.fraction < b.fraction;
    });
    for (const auto& h : cb.hits) {
        PhysicsProxy* proxy = ProxyOf(h.object);
        if (!proxy) continue;
        RaycastHit hit;
        hit.distance = h.fraction * length;
        hit.point = origin + dir * hit.distance;
        hit.normal = FromBt(h.normal).normalized();
        hit.collider = PartOf(*proxy, h.part, hit.point, hit.normal);
        if (!Usable(hit.collider) || !LayerIn(*hit.collider, layerMask)) continue;
        if (hit.collider->isTrigger() && !includeTriggers) continue;
        if (hit.collider->ContainsPoint(origin)) continue;
        hit.rigidbody = hit.collider->attached_;
        out.push_back(hit);
    }
    return out;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                 int layerMask, bool includeTriggers) {
    SyncTransforms();
    std::vector<RaycastHit> hits = RayQuery(origin, direction, maxDistance, layerMask, includeTriggers);
    // One hit per collider, its nearest (a merged mesh is hit once however many faces the ray meets).
    std::vector<RaycastHit> out;
    for (const RaycastHit& h : hits) {
        const bool seen = std::any_of(out.begin(), out.end(),
                                      [&](const RaycastHit& o) { return o.collider == h.collider; });
        if (!seen) out.push_back(h);
    }
    return out;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit,
                           int layerMask, bool includeTriggers) {
    std::vector<RaycastHit> all = RaycastAll(origin, direction, maxDistance, layerMask, includeTriggers);
    if (all.empty()) return false;
    hit = all.front();
    return true;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                           bool includeTriggers) {
    RaycastHit unused;
    return Raycast(origin, direction, maxDistance, unused, layerMask, includeTriggers);
}

std::vector<Collider*> PhysicsWorld::Overlap(btCollisionShape& shape, Vector3 center, Quaternion rotation,
                                             int layerMask, bool includeTriggers) const {
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(ToBt(center, rotation.normalized()));
    Overlaps cb;
    cb.self = &probe;
    impl_->dynamics.contactTest(&probe, cb);
    std::vector<Collider*> out;
    for (const auto& f : cb.found) {
        PhysicsProxy* proxy = ProxyOf(f.object);
        if (!proxy) continue;
        Collider* c = PartOf(*proxy, f.part, FromBt(f.point), Vector3::zero());
        if (!Usable(c) || !LayerIn(*c, layerMask) || (c->isTrigger() && !includeTriggers)) continue;
        out.push_back(c);
    }
    std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->id_ < b->id_; });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask,
                                                   bool includeTriggers) {
    SyncTransforms();
    btSphereShape sphere(std::max(0.0f, radius));
    return Overlap(sphere, center, Quaternion::identity(), layerMask, includeTriggers);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation,
                                                int layerMask, bool includeTriggers) {
    SyncTransforms();
    btBoxShape box(ToBt(Vector3::Max(halfExtents, Vector3::zero())));
    return Overlap(box, center, rotation, layerMask, includeTriggers);
}

size_t PhysicsWorld::triggerPairCount() const { return impl_->pairs.size(); }
int PhysicsWorld::collisionObjectCount() const { return impl_->dynamics.getNumCollisionObjects(); }

// ---- the step ----

void PhysicsWorld::FixedStep(float dt) {
    if (!(dt > 0.0f)) return;
    Impl& m = *impl_;
    SyncTransforms();
    for (Rigidbody* rb : m.bodies) {
        if (rb->inWorld_) rb->PrepareStep(dt);
    }
    RunWheels(dt);
    // With every body asleep (or none) a step has nothing to move: Bullet is left out, so bodies
    // at rest cost nothing. Triggers are tested below either way.
    const bool anyAwake = std::any_of(m.bodies.begin(), m.bodies.end(),
                                      [](Rigidbody* rb) { return rb->inWorld_ && rb->bullet()->isActive(); });
    if (anyAwake) m.dynamics.stepSimulation(dt, 1, dt);
    BringBrakedBodiesToRest();
    // Parents before children: writing a parent's Transform moves its children, which then write
    // their own pose over it.
    std::vector<std::pair<int, Rigidbody*>> moved;
    for (Rigidbody* rb : m.bodies) {
        if (!rb->inWorld_ || rb->isKinematic() || !rb->bullet()->isActive()) continue;
        int depth = 0;
        for (const Transform* t = rb->transform().parent(); t; t = t->parent()) ++depth;
        moved.emplace_back(depth, rb);
    }
    std::stable_sort(moved.begin(), moved.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : moved) entry.second->FinishStep();
    UpdateTriggers();
}

void PhysicsWorld::RunWheels(float dt) {
    Impl& m = *impl_;
    std::vector<Impl::WheelGroup> groups;
    for (WheelCollider* w : m.wheels) {
        if (!w->isActiveAndEnabled()) continue;
        Rigidbody* rb = w->attachedRigidbody();
        if (!rb || !rb->registered_) continue;
        auto g = std::find_if(groups.begin(), groups.end(),
                              [rb](const Impl::WheelGroup& x) { return x.body == rb; });
        if (g == groups.end()) groups.push_back({rb, {w}});
        else g->wheels.push_back(w);
    }
    // Wheel forces are lost on a sleeping body: bodies with wheels never sleep.
    for (const Impl::WheelGroup& old : m.wheelGroups) {
        auto still = std::find_if(groups.begin(), groups.end(),
                                  [&](const Impl::WheelGroup& x) { return x.body == old.body; });
        if (still == groups.end() && old.body->registered_) {
            old.body->hasWheels_ = false;
            old.body->ApplyFlags();
        }
    }
    m.wheelGroups = std::move(groups);
    for (const Impl::WheelGroup& g : m.wheelGroups) {
        Rigidbody* rb = g.body;
        if (!rb->hasWheels_) {
            rb->hasWheels_ = true;
            rb->ApplyFlags();
        }
        if (!rb->inWorld_) continue;
        std::vector<Vector3> origins;
        for (WheelCollider* w : g.wheels) origins.push_back(w->RayOrigin());
        const std::vector<float> shares = SuspensionSolver::SprungMasses(rb->mass(), rb->worldCenterOfMass(),
                                                                         rb->transform().rotation(), origins);
        std::vector<WheelCollider*> grounded;
        for (size_t i = 0; i < g.wheels.size(); ++i) {
            WheelCollider* w = g.wheels[i];
            w->massShare_ = 1.0f / static_cast<float>(g.wheels.size());
            const RaycastHit* ground = nullptr;
            std::vector<RaycastHit> hits;
            if (!rb->isKinematic()) {
                hits = RayQuery(w->RayOrigin(), w->RayDirection(), w->RayLength(), kAllLayers, false);
                for (const RaycastHit& h : hits) {
                    if (h.rigidbody != rb) {
                        ground = &h;
                        break;
                    }
                }
            }
            if (w->Prepare(dt, shares[i], ground)) grounded.push_back(w);
        }
        std::vector<SuspensionSolver::Strut> struts;
        for (WheelCollider* w : grounded) {
            struts.push_back(
                {w->contact_.point, w->contact_.up, w->DamperCoefficient(), w->contact_.closing});
        }
        const std::vector<float> damping = SuspensionSolver::Dampers(*rb->bullet(), struts, dt);
        for (size_t i = 0; i < grounded.size(); ++i) grounded[i]->Apply(dt, gravity_, damping[i]);
    }
}

void PhysicsWorld::BringBrakedBodiesToRest() {
    Impl& m = *impl_;
    for (const Impl::WheelGroup& g : m.wheelGroups) {
        Rigidbody* rb = g.body;
        const std::vector<WheelCollider*>& wheels = g.wheels;
        if (!rb->registered_ || !rb->inWorld_ || rb->isKinematic()) {
            rb->parked_ = false;
            continue;
        }
        bool driven = false, locked = false;
        float hold = 0.0f;
        Vector3 normal{};
        for (WheelCollider* w : wheels) {
            if (w->motorTorque != 0.0f) driven = true;
            if (!w->grounded_) continue;
            normal += w->hit_.normal;
            if (!w->locked_) continue;
            locked = true;
            hold += w->forwardFriction.extremumValue * w->forwardFriction.stiffness * w->hit_.force;
        }
        // Only where the locked tyres' grip holds the body against the slope.
        const float pull = Vector3::ProjectOnPlane(gravity_, normal.normalized()).magnitude() * rb->mass();
        // Speed along the ground; the suspension's own bobbing does not keep a body from parking.
        const Vector3 travel = Vector3::ProjectOnPlane(rb->velocity(), gravity_);
        const bool slow = travel.sqrMagnitude() < kRestSpeed * kRestSpeed &&
                          rb->angularVelocity().sqrMagnitude() < kRestAngularSpeed * kRestAngularSpeed;
        if (driven || !locked || pull > hold || !slow) {
            rb->parked_ = false;
            continue;
        }
        // Held: exactly at rest, and kept at the pose where it stopped, so the springs settle on
        // the same pose every step instead of ringing.
        btRigidBody* body = rb->bullet();
        if (rb->parked_) {
            body->setWorldTransform(
                ToBt(rb->parkedPosition_ + rb->parkedRotation_ * rb->com_, rb->parkedRotation_));
        } else {
            rb->parked_ = true;
            const btTransform& t = body->getWorldTransform();
            rb->parkedRotation_ = FromBt(t.getRotation()).normalized();
            rb->parkedPosition_ = FromBt(t.getOrigin()) - rb->parkedRotation_ * rb->com_;
        }
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        for (WheelCollider* w : wheels) {
            w->omega_ = 0.0f;
            w->rpm_ = 0.0f;
        }
    }
}

void PhysicsWorld::FollowBodies() {
    // Triggers on a body follow it; the body has just moved (and wrote its Transform).
    Impl& m = *impl_;
    if (m.triggerObjects == 0) return;
    for (Collider* c : MovedUnder(world_.transformLog().Topmost()).colliders) {
        if (!c->object_ || !c->isTrigger()) continue;
        const uint64_t v = c->transform().version();
        if (v == c->transformVersion_) continue;
        c->transformVersion_ = v;
        c->object_->setWorldTransform(ColliderPose(*c));
        m.dynamics.updateSingleAabb(c->object_.get());
    }
}

void PhysicsWorld::TestTriggerCandidate(Collider& trigger, const btCollisionObject& other,
                                        std::vector<TriggerPair>& now) const {
    Impl& m = *impl_;
    btCollisionObject* self = trigger.object_.get();
    // The same candidates as a bounds query of the trigger against the broadphase would give.
    btVector3 lo, hi;
    self->getCollisionShape()->getAabb(self->getWorldTransform(), lo, hi);
    const auto* handle = static_cast<const btDbvtProxy*>(other.getBroadphaseHandle());
    if (!handle || !handle->leaf || !Intersect(handle->leaf->volume, btDbvtVolume::FromMM(lo, hi))) return;
    const PhysicsProxy* p = ProxyOf(&other);
    if (!p) return;
    Rigidbody* mine = trigger.attached_;
    Rigidbody* theirs = p->body ? p->body : (p->collider ? p->collider->attached_ : nullptr);
    if (!theirs && !mine) return;  // static against static never reports
    if (theirs == mine) return;    // nor do two parts of one body
    Overlaps cb;
    cb.self = self;
    m.dynamics.contactPairTest(self, const_cast<btCollisionObject*>(&other), cb);
    for (const auto& f : cb.found) {
        Collider* o = PartOf(*p, f.part, FromBt(f.point), Vector3::zero());
        if (!Usable(o) || o == &trigger) continue;
        Collider* lo_ = trigger.id_ < o->id_ ? &trigger : o;
        Collider* hi_ = lo_ == &trigger ? o : &trigger;
        now.push_back({lo_->id_, hi_->id_, Ref<Collider>(lo_), Ref<Collider>(hi_)});
    }
}

void PhysicsWorld::TriggerOverlaps(std::vector<TriggerPair>& now) const {
    // Candidates are the broadphase pairs with a trigger on one side; only they get the exact test.
    if (impl_->triggerObjects == 0) return;
    btBroadphasePairArray& pairs = impl_->dynamics.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        auto* a = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        for (int side = 0; side < 2; ++side) {
            const btCollisionObject* self = side == 0 ? a : b;
            const btCollisionObject* other = side == 0 ? b : a;
            if (!IsTriggerObject(self)) continue;
            const PhysicsProxy* p = ProxyOf(self);
            if (p && p->collider && p->collider->object_.get() == self)
                TestTriggerCandidate(*p->collider, *other, now);
        }
    }
}

void PhysicsWorld::UpdateTriggers() {
    Impl& m = *impl_;
    FollowBodies();
    std::vector<TriggerPair> now;
    TriggerOverlaps(now);
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());

    struct Event {
        Ref<Collider> a, b;
        TriggerEvent kind;
    };
    std::vector<Event> events;
    std::vector<Event> exits;
    size_t i = 0, j = 0;
    const auto& old = m.pairs;
    while (i < old.size() || j < now.size()) {
        if (j == now.size() || (i < old.size() && old[i] < now[j])) {
            exits.push_back({old[i].ca, old[i].cb, TriggerEvent::Exit});
            ++i;
        } else if (i == old.size() || now[j] < old[i]) {
            events.push_back({now[j].ca, now[j].cb, TriggerEvent::Enter});
            ++j;
        } else {
            events.push_back({now[j].ca, now[j].cb, TriggerEvent::Stay});
            ++i;
            ++j;
        }
    }
    m.pairs = std::move(now);
    events.insert(events.end(), exits.begin(), exits.end());
    for (const Event& e : events) {
        if (Collider* a = e.a.get(); a && e.b.get()) Dispatch(*a, *e.b.get(), static_cast<int>(e.kind));
        if (Collider* b = e.b.get(); b && e.a.get()) Dispatch(*b, *e.a.get(), static_cast<int>(e.kind));
    }
}

void PhysicsWorld::Dispatch(Collider& self, Collider& other, int event) {
    std::vector<Component*> targets;
    for (const auto& c : self.gameObject().components()) targets.push_back(c.get());
    if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != &self.gameObject()) {
        for (const auto& c : rb->gameObject().components()) targets.push_back(c.get());
    }
    std::vector<Ref<Component>> live(targets.begin(), targets.end());
    Ref<Collider> otherRef(&other);
    for (const Ref<Component>& ref : live) {
        Component* c = ref.get();
        Collider* o = otherRef.get();
        if (!o) return;
        if (!c || c->destroyed() || !c->isActiveAndEnabled()) continue;
        switch (static_cast<TriggerEvent>(event)) {
            case TriggerEvent::Enter: c->OnTriggerEnter(*o); break;
            case TriggerEvent::Stay: c->OnTriggerStay(*o); break;
            case TriggerEvent::Exit: c->OnTriggerExit(*o); break;
        }
    }
}

}  // namespace engine
