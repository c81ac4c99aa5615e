#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/loop/WorldSystem.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

class btCollisionObject;
class btCollisionShape;
class btDiscreteDynamicsWorld;

namespace engine {

class CharacterJoint;
class Collider;
class Rigidbody;
class Transform;
class WheelCollider;
class World;

// The physics of a World, on Bullet: created with world.System<PhysicsWorld>() (components of the
// physics create it on first use). Each fixed step: the wheel colliders, one Bullet substep of the
// fixed step length, then the trigger pairs of this step are found by a narrow-phase test, compared
// with the last step's, and dispatched as enter, stay and exit after the substep.
//
// Triggers: a pair is reported when at least one side belongs to a Rigidbody. Each event goes to
// the trigger's side and to the other side: to every enabled component on the object carrying the
// collider and, if different, on the object of its Rigidbody, with the other collider as argument.
// A collider disabled while overlapping gets its exit in the next step; one destroyed gets none.
//
// Same inputs into a fresh world give bit-identical states: everything is iterated in registration
// order and Bullet runs single-threaded.
class PhysicsWorld : public WorldSystem {
public:
    // Ray casts skip this layer unless the mask names it.
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr int kAllLayers = ~0;

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    World& world() const { return world_; }

    Vector3 gravity() const { return gravity_; }
    void SetGravity(Vector3 g);

    // Nearest hit along the ray within maxDistance (a zero direction hits nothing). Colliders whose
    // object layer is not in layerMask are skipped, and so are triggers unless includeTriggers, shapes
    // containing the origin, back faces of meshes, and disabled colliders.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit,
                 int layerMask = kDefaultRaycastLayers, bool includeTriggers = false);
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = 1e30f,
                 int layerMask = kDefaultRaycastLayers, bool includeTriggers = false);
    // Every collider along the ray, once each at its nearest hit, nearest first.
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                       int layerMask = kDefaultRaycastLayers, bool includeTriggers = false);
    // Colliders touching the sphere or box (in registration order).
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = kAllLayers,
                                         bool includeTriggers = false);
    std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents,
                                      Quaternion rotation = Quaternion::identity(),
                                      int layerMask = kAllLayers, bool includeTriggers = false);

    // Brings Bullet up to date with the scene: new, changed or removed colliders and bodies, and
    // Transforms moved by logic (only those written since the last sync are looked at). Runs before
    // every step and every query; rarely needed directly.
    void SyncTransforms();

    // WorldSystem.
    void FixedStep(float dt) override;
    void SceneUnloading() override;

    // Number of trigger pairs overlapping after the last step (diagnostics).
    size_t triggerPairCount() const;
    // Bullet collision objects in the world (diagnostics and benchmarks).
    int collisionObjectCount() const;

    // Registration, used by the physics components.
    void Register(Collider* c);
    void Unregister(Collider* c, bool destroyed);
    void Register(Rigidbody* rb);
    void Unregister(Rigidbody* rb);
    void Register(WheelCollider* w);
    void Unregister(WheelCollider* w);
    void Register(CharacterJoint* j);
    void Unregister(CharacterJoint* j);
    // The body's shape or membership changed (a collider added, removed or resized).
    void MarkDirty(Rigidbody* rb);
    void MarkDirty(Collider* c);
    btDiscreteDynamicsWorld* bullet() const;

private:
    struct Impl;
    // Ray and overlap queries on the current Bullet state (no sync first).
    std::vector<RaycastHit> RayQuery(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                     bool includeTriggers) const;
    std::vector<Collider*> Overlap(btCollisionShape& shape, Vector3 center, Quaternion rotation,
                                   int layerMask, bool includeTriggers) const;
    // Registered colliders and bodies at or under the given transforms, in registration order.
    struct Moved {
        std::vector<Collider*> colliders;
        std::vector<Rigidbody*> bodies;
    };
    Moved MovedUnder(const std::vector<Transform*>& written) const;
    void NoticeReattached(const std::vector<Collider*>& moved);
    void RebuildColliders();
    void AddOwnObject(Collider& c);
    std::vector<Rigidbody*> RebuildBodyShapes();
    void PushMovedColliders(const std::vector<Collider*>& moved);
    void PushMovedBodies(const std::vector<Rigidbody*>& moved);
    void FollowBodies();
    // Trigger pairs overlapping now, from the broadphase pairs with a trigger on one side.
    struct TriggerPair;
    void TriggerOverlaps(std::vector<TriggerPair>& now) const;
    void TestTriggerCandidate(Collider& trigger, const btCollisionObject& other,
                              std::vector<TriggerPair>& now) const;
    void RunWheels(float dt);
    void SyncJoints(const std::vector<Rigidbody*>& rebuilt);
    void RemoveJoint(CharacterJoint& j);
    void BringBrakedBodiesToRest();
    void UpdateTriggers();
    void Dispatch(Collider& self, Collider& other, int event);
    World& world_;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
