/*
 * Fetches the given world's PhysicsWorld and passes each call on, holding no state of its own.
 * Queries there first sync moved Transforms to Bullet, so they see changes made since the last
 * step.
 */
#include "engine/physics/Physics.h"

#include "engine/loop/World.h"

namespace engine {

bool Physics::Raycast(World& world, Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit,
                      int layerMask, bool includeTriggers) {
    // On a miss, hit keeps its old contents.
    return world.System<PhysicsWorld>().Raycast(origin, direction, maxDistance, hit, layerMask,
                                                includeTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(World& world, Vector3 origin, Vector3 direction,
                                            float maxDistance, int layerMask, bool includeTriggers) {
    // Nearest first, one hit per collider; colliders whose ContainsPoint accepts the origin are
    // left out.
    return world.System<PhysicsWorld>().RaycastAll(origin, direction, maxDistance, layerMask,
                                                   includeTriggers);
}

std::vector<Collider*> Physics::OverlapBox(World& world, Vector3 center, Vector3 halfExtents,
                                           Quaternion rotation, int layerMask, bool includeTriggers) {
    // Negative half extents count as 0, and the result is in id order without duplicates.
    return world.System<PhysicsWorld>().OverlapBox(center, halfExtents, rotation, layerMask, includeTriggers);
}

std::vector<Collider*> Physics::OverlapSphere(World& world, Vector3 center, float radius, int layerMask,
                                              bool includeTriggers) {
    return world.System<PhysicsWorld>().OverlapSphere(center, radius, layerMask, includeTriggers);
}

Vector3 Physics::gravity(World& world) { return world.System<PhysicsWorld>().gravity(); }
void Physics::SetGravity(World& world, Vector3 g) { world.System<PhysicsWorld>().SetGravity(g); }

}  // namespace engine
