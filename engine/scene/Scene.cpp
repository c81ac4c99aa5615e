/*
 * Creates, finds and hands over the objects a scene owns. New objects go to the end of objects_,
 * and the lookups walk it from the front, so creation order decides which match wins. Changes to
 * the set raise epoch_, and FindWithTag drops its remembered answers when that number has moved.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/loop/World.h"

namespace engine {

Scene::Scene(World* world, std::string name)
    : world_(world), transformLog_(world ? &world->transformLog() : nullptr), name_(std::move(name)) {}

Scene::~Scene() {
    // Children before parents, so no destructor sees a freed parent.
    while (!objects_.empty()) objects_.pop_back();
}

Object* Scene::CreateObject(std::string name, Transform* parent) {
    auto obj = std::make_unique<Object>(this, std::move(name));
    Object* raw = obj.get();
    objects_.push_back(std::move(obj));
    NoteChange();
    // False keeps the local values, so the object is placed relative to its parent instead of
    // holding its world position.
    if (parent) raw->transform().SetParent(parent, false);
    return raw;
}

Object* Scene::Instantiate(const Prefab& prefab, Transform* parent) {
    // Leaves before the deferral begins, so the Begin and End calls stay paired.
    if (!prefab.build) return nullptr;
    // The whole template is created before any of its components' creation hooks run.
    world_->BeginDeferredAwake();
    Object* root = prefab.build(*this, parent);
    world_->EndDeferredAwake();
    return root;
}

// Unlike the lookups below, this includes inactive objects and those flagged as destroyed.
std::vector<Object*> Scene::rootObjects() const {
    std::vector<Object*> out;
    for (auto& o : objects_) {
        if (!o->transform().parent()) out.push_back(o.get());
    }
    return out;
}

Object* Scene::FindWithTag(std::string_view tag) const {
    if (tagCacheEpoch_ != epoch_) {
        tagCache_.clear();
        tagCacheEpoch_ = epoch_;
    }
    // The null entry goes in first, so a miss is remembered too: a second search for an absent tag
    // returns null without walking the objects.
    auto [it, added] = tagCache_.try_emplace(std::string(tag), nullptr);
    if (!added) return it->second;
    for (auto& o : objects_) {
        if (!o->destroyed_ && o->tag == tag && o->activeInHierarchy()) return it->second = o.get();
    }
    return nullptr;
}

std::vector<Object*> Scene::FindObjectsWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    for (auto& o : objects_) {
        if (!o->destroyed_ && o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
    }
    return out;
}

// A name is a plain field whose writes do not reach NoteChange, so the answer is worked out on
// each call.
Object* Scene::Find(std::string_view name) const {
    for (auto& o : objects_) {
        if (!o->destroyed_ && o->name == name && o->activeInHierarchy()) return o.get();
    }
    return nullptr;
}

// Moves this one object only; its children are separate entries in their scene's list.
void Scene::Adopt(std::unique_ptr<Object> obj) {
    obj->scene_ = this;
    objects_.push_back(std::move(obj));
    NoteChange();
}

// Returns null if the object is not in this scene. Until Adopt runs, the released object's scene_
// still points here.
std::unique_ptr<Object> Scene::Release(Object* obj) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [obj](auto& p) { return p.get() == obj; });
    if (it == objects_.end()) return nullptr;
    std::unique_ptr<Object> out = std::move(*it);
    objects_.erase(it);
    NoteChange();
    return out;
}

}  // namespace engine
