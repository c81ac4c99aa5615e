/*
 * Fetches the expiry token for each kind of Ref target; the pointer is dereferenced at once, so it
 * must not be null, which Ref's constructor checks.
 */
#include "engine/scene/Ref.h"

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace engine::ref_detail {

std::weak_ptr<void> LifetimeOf(const Object* target) { return target->lifetime(); }

std::weak_ptr<void> LifetimeOf(const Transform* target) { return target->gameObject().lifetime(); }

std::weak_ptr<void> LifetimeOf(const Component* target) { return target->lifetime(); }

}  // namespace engine::ref_detail
