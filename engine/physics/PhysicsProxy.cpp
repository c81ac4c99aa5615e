/*
 * Keeps the proxy in Bullet's untyped user pointer, so whatever is stored there must be a
 * PhysicsProxy.
 */
#include "engine/physics/PhysicsProxy.h"

#include <btBulletCollisionCommon.h>

namespace engine {

PhysicsProxy* ProxyOf(const btCollisionObject* object) {
    return object ? static_cast<PhysicsProxy*>(object->getUserPointer()) : nullptr;
}

void SetProxy(btCollisionObject& object, PhysicsProxy* proxy) { object.setUserPointer(proxy); }

}  // namespace engine
