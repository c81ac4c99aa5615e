/*
 * Looks up the hit's object, transform and hierarchy root through its collider at call time,
 * giving nullptr when collider is null.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"

namespace engine {

Object* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }
Transform* RaycastHit::root() const { return collider ? &collider->transform().root() : nullptr; }

}  // namespace engine
