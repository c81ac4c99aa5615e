/*
 * Works out whether an object is active and carries each change to its components and descendants.
 * The effective state combines the object's own flag with its parents' and is cached until
 * SetActive or a reparenting clears it. Hooks run only when that effective state flips, so both
 * paths compare the value before and after.
 */
#include "engine/scene/Object.h"

#include "engine/loop/World.h"
#include "engine/scene/Scene.h"

namespace engine {

Object::Object(Scene* scene, std::string n)
    : name(std::move(n)), scene_(scene), transform_(this, scene ? scene->transformLog() : nullptr) {}

Object::~Object() = default;

World& Object::world() const { return scene_->world(); }

bool Object::activeInHierarchy() const {
    if (activeCache_ < 0) {
        const Transform* p = transform_.parent();
        // The parent is asked only when activeSelf_ is true; a false own flag settles the answer
        // alone.
        activeCache_ = activeSelf_ && (!p || p->gameObject().activeInHierarchy()) ? 1 : 0;
    }
    return activeCache_ == 1;
}

void Object::InvalidateActive() {
    if (activeCache_ < 0) return;
    activeCache_ = -1;
    for (Transform* k : transform_.children()) k->gameObject().InvalidateActive();
}

void Object::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Read before the flag changes: under an inactive parent, SetActive(true) goes from false to
    // false and runs no hooks.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    InvalidateActive();
    scene_->NoteChange();
    bool now = activeInHierarchy();
    if (was != now) PropagateActivation(now);
}

void Object::OnHierarchyChanged(bool wasActiveInHierarchy) {
    bool now = activeInHierarchy();
    if (now != wasActiveInHierarchy) PropagateActivation(now);
}

void Object::PropagateActivation(bool nowActive) {
    if (scene_->building_) return;  // the build's end runs the hooks
    World& w = world();
    // Index loop: a hook may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) {
        // The pointer survives growth of components_, since the vector moves only the owning
        // unique_ptrs.
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        if (nowActive) {
            if (!c->awoken_) {
                w.AwakeComponent(c);
            } else if (c->enabled_) {
                w.EnableComponent(c);
            }
        } else {
            w.DisableComponent(c);
        }
    }
    // Copied because a hook may reparent objects and so edit the child list. Children with their
    // own flag off stay inactive either way, so their subtrees are skipped.
    std::vector<Transform*> kids = transform_.children();
    for (Transform* k : kids) {
        if (k->gameObject().activeSelf_) k->gameObject().PropagateActivation(nowActive);
    }
}

void Object::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Set before registration, so the world receives a component whose gameObject() already works.
    raw->object_ = this;
    components_.push_back(std::move(c));
    world().RegisterComponent(raw);
}

}  // namespace engine
