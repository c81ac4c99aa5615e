#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"

namespace engine {

class TransformLog;
class World;

// A set of objects built together. Owned by the World; objects are owned by their scene.
class Scene {
public:
    Scene(World* world, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    World& world() const { return *world_; }
    // Where the transforms of this scene's objects record their writes (the world's log).
    TransformLog* transformLog() const { return transformLog_; }

    Object* CreateObject(std::string name, Transform* parent = nullptr);
    // Creates from a template, under `parent` when given (local placement of the template kept).
    Object* Instantiate(const Prefab& prefab, Transform* parent = nullptr);

    std::vector<Object*> rootObjects() const;
    const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }
    // First active object with the tag, in creation order; nullptr if none. Answers are remembered
    // until an object comes, goes, changes tag, activation or parent.
    Object* FindWithTag(std::string_view tag) const;
    std::vector<Object*> FindObjectsWithTag(std::string_view tag) const;
    // First active object with the name.
    Object* Find(std::string_view name) const;
    template <class T>
    T* FindObjectOfType() const {
        for (auto& o : objects_) {
            if (o->destroyed_ || !o->activeInHierarchy()) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }

    // While a scene is being built its components get no hooks; they all get their creation hooks
    // when the build ends, before any start hook.
    bool building() const { return building_; }
    // A chunk of building work run on a later frame of an asynchronous load (or at once when
    // loading synchronously), so a loading screen can show progress.
    void AddBuildStep(std::function<void(Scene&)> step) { buildSteps_.push_back(std::move(step)); }

    // Something a lookup depends on changed (objects, tags, activation, parents).
    void NoteChange() { ++epoch_; }

private:
    friend class World;
    friend class Object;
    friend class SceneManager;
    void Adopt(std::unique_ptr<Object> obj);
    std::unique_ptr<Object> Release(Object* obj);

    World* world_;
    TransformLog* transformLog_;
    std::string name_;
    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<std::function<void(Scene&)>> buildSteps_;
    size_t buildStepsDone_ = 0;
    uint64_t epoch_ = 0;
    mutable uint64_t tagCacheEpoch_ = ~0ull;
    mutable std::unordered_map<std::string, Object*> tagCache_;
    bool building_ = false;
};

}  // namespace engine
