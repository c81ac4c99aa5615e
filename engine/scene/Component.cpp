/*
 * Connects a component to its object and world: enabling goes to the world's hook handling,
 * delayed calls to its scheduler. The default pass hooks only set their bit in skips_, which marks
 * that pass as not overridden. Everything that reaches the world goes through object_, which is
 * null until Object::Attach sets it, so a constructor cannot use it.
 */
#include "engine/scene/Component.h"

#include "engine/loop/World.h"
#include "engine/scene/Object.h"

namespace engine {

Component::Component() : life_(std::make_shared<char>()) {}

Component::~Component() = default;

// The world's pass bits (see World::Pass).
void Component::FixedUpdate() { skips_ |= 1u << 0; }
void Component::Update() { skips_ |= 1u << 1; }
void Component::LateUpdate() { skips_ |= 1u << 2; }

Transform& Component::transform() const { return object_->transform(); }

World& Component::world() const { return object_->world(); }

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && object_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // In these states only the flag is stored; for an awoken component,
    // Object::PropagateActivation reads it when the object becomes active again.
    if (!awoken_ || destroyed_ || !object_->activeInHierarchy()) return;
    if (enabled) {
        world().EnableComponent(this);
    } else {
        world().DisableComponent(this);
    }
}

void Component::Invoke(std::function<void()> fn, float delaySeconds) {
    world().scheduler.Invoke(life_, std::move(fn), delaySeconds);
}

void Component::InvokeRepeating(std::function<void()> fn, float delaySeconds, float repeatSeconds) {
    world().scheduler.InvokeRepeating(life_, std::move(fn), delaySeconds, repeatSeconds);
}

void Component::StartCoroutine(Routine routine) { world().scheduler.Start(life_, std::move(routine)); }

}  // namespace engine
