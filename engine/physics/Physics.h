/*
 * Gives static access to the ray casts, overlap tests and gravity of a given world. The defaults
 * differ: ray casts use kDefaultRaycastLayers, overlap tests use kAllLayers, and both skip
 * triggers unless asked.
 */
#pragma once
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Queries on a world's physics without naming the system: Physics::Raycast(world(), ...) from a
// component. Creates the world's physics if it has none yet.
class Physics {
public:
    static constexpr int kDefaultRaycastLayers = PhysicsWorld::kDefaultRaycastLayers;
    // One bit per layer: layer 3 is tested against 1 << 3 = 8, and a layer outside 0 to 31 matches
    // no mask.
    static constexpr int kAllLayers = PhysicsWorld::kAllLayers;

    static bool Raycast(World& world, Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit,
                        int layerMask = kDefaultRaycastLayers, bool includeTriggers = false);
    static bool Raycast(World& world, Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = 1e30f, int layerMask = kDefaultRaycastLayers,
                        bool includeTriggers = false) {
        // Putting maxDistance before hit picks the other overload, not this one again; RayQuery
        // cuts the default 1e30 to 1e5.
        return Raycast(world, origin, direction, maxDistance, hit, layerMask, includeTriggers);
    }
    static std::vector<RaycastHit> RaycastAll(World& world, Vector3 origin, Vector3 direction,
                                              float maxDistance, int layerMask = kDefaultRaycastLayers,
                                              bool includeTriggers = false);
    static std::vector<Collider*> OverlapSphere(World& world, Vector3 center, float radius,
                                                int layerMask = kAllLayers, bool includeTriggers = false);
    // halfExtents (1, 2, 3) tests a box 2 by 4 by 6.
    static std::vector<Collider*> OverlapBox(World& world, Vector3 center, Vector3 halfExtents,
                                             Quaternion rotation = Quaternion::identity(),
                                             int layerMask = kAllLayers, bool includeTriggers = false);
    static Vector3 gravity(World& world);
    static void SetGravity(World& world, Vector3 g);
};

}  // namespace engine
