#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/input/Input.h"
#include "engine/loop/WorldSystem.h"
#include "engine/math/Random.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TransformLog.h"
#include "engine/schedule/Scheduler.h"
#include "engine/time/Time.h"

namespace engine {

// The runtime: the active scene, clocks, input, scheduler, services, and the frame loop.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Declared before everything that owns transforms, so it outlives them.
    TransformLog& transformLog() { return transformLog_; }

private:
    TransformLog transformLog_;

public:
    Time time;
    Input input;
    Random random;
    Scheduler scheduler{time};
    SceneManager scenes{*this};

    // The active scene.
    Scene& scene() { return *scene_; }

    // Replaces the active scene at once with one built by `builder` (tests, start-up). Creation hooks
    // of every component built run after the builder returns, before any start hook.
    Scene& BuildScene(const std::string& name, const std::function<void(Scene&)>& builder);

    // One frame of `dt` seconds of real time. See the order in World.cpp.
    void Frame(float dt);

    // Shortcuts into the active scene.
    Object* CreateObject(std::string name, Transform* parent = nullptr) {
        return scene_->CreateObject(std::move(name), parent);
    }
    Object* Instantiate(const Prefab& prefab, Transform* parent = nullptr) {
        return scene_->Instantiate(prefab, parent);
    }
    Object* FindWithTag(std::string_view tag) const { return scene_->FindWithTag(tag); }

    // Flags for removal at the end of the frame (children included); with a delay, later.
    void Destroy(Object* obj, float delay = 0.0f);
    void Destroy(Component* c);
    // Keeps a root object (and its children) through scene changes.
    void DontDestroyOnLoad(Object* obj);

    // A runtime service, created on first use; services run in their declared UpdateOrder, equal
    // orders in the order of creation.
    template <class T>
    T& System() {
        auto it = systems_.find(typeid(T));
        if (it == systems_.end()) {
            auto sys = std::make_unique<T>(*this);
            T* raw = sys.get();
            AddSystem(raw);
            systems_.emplace(typeid(T), std::move(sys));
            return *raw;
        }
        return static_cast<T&>(*it->second);
    }
    template <class T>
    T* FindSystem() const {
        auto it = systems_.find(typeid(T));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Between these, components attached get their creation hooks only at the end, so a template
    // or a group of objects is complete before any of its hooks runs. Nests.
    void BeginDeferredAwake() { ++deferDepth_; }
    void EndDeferredAwake();

    // Live components, in creation order (entries of removed ones are null until compacted).
    const std::vector<Component*>& components() const { return components_; }

    // The components that are a T (or derive from it), in creation order, kept as components come
    // and go: services and the front end find theirs without looking at every component. Entries
    // flagged for removal stay until the end of the frame, like those of components().
    template <class T>
    class OfType {
    public:
        explicit OfType(const std::vector<Component*>& items) : items_(&items) {}
        struct iterator {
            std::vector<Component*>::const_iterator it;
            T* operator*() const { return static_cast<T*>(*it); }
            iterator& operator++() {
                ++it;
                return *this;
            }
            bool operator!=(const iterator& o) const { return it != o.it; }
        };
        iterator begin() const { return {items_->begin()}; }
        iterator end() const { return {items_->end()}; }
        size_t size() const { return items_->size(); }
        bool empty() const { return items_->empty(); }

    private:
        const std::vector<Component*>* items_;
    };
    template <class T>
    OfType<T> ComponentsOfType() const {
        return OfType<T>(TypeList(typeid(T), [](Component* c) { return dynamic_cast<T*>(c) != nullptr; }));
    }

private:
    friend class Object;
    friend class Scene;
    friend class SceneManager;
    friend class Component;

    void RegisterComponent(Component* c);
    void AwakeComponent(Component* c);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void RunPendingStarts();
    void QueueStart(Component* c);
    void FixedStep();
    // The three per-component passes. Each keeps a list of its runnable components (started,
    // enabled, active in the hierarchy, with the hook overridden), sorted by (UpdateOrder, creation).
    enum Pass { kFixedUpdatePass, kUpdatePass, kLateUpdatePass, kPassCount };
    struct PassList {
        std::vector<Component*> list;
        std::vector<Component*> joining;  // wait here until the next run of the pass
        bool dirty = false;
    };
    void RunPass(Pass pass, void (Component::*hook)());
    void RefreshPass(Pass pass);
    void JoinPasses(Component* c);
    void LeavePasses(Component* c);
    // Drops components torn down from every list, before they are freed.
    void ForgetDestroyed();
    void AddSystem(WorldSystem* s);
    void ForEachSystem(const std::function<void(WorldSystem*)>& fn);
    const std::vector<Component*>& TypeList(std::type_index type, bool (*matches)(Component*)) const;
    void ProcessDestroys();
    void RemoveObject(Object* obj);
    void TearDown(Component* c);
    void ActivateScene(std::unique_ptr<Scene> next);
    void AwakeSceneComponents(Scene& s);
    // Frees a scene that was built but never activated.
    void DiscardScene(std::unique_ptr<Scene> s);

    std::unique_ptr<Scene> scene_;
    std::vector<Component*> components_;
    std::vector<Component*> pendingStarts_;
    std::vector<Object*> pendingObjectDestroys_;
    std::vector<Component*> pendingComponentDestroys_;
    std::unordered_map<std::type_index, std::unique_ptr<WorldSystem>> systems_;
    std::vector<WorldSystem*> systemOrder_;
    PassList passes_[kPassCount];
    uint64_t nextSeq_ = 0;
    struct TypedComponents {
        std::type_index type;
        bool (*matches)(Component*);
        std::vector<Component*> items;
    };
    mutable std::vector<TypedComponents> typeLists_;
    std::shared_ptr<char> life_ = std::make_shared<char>();
    std::vector<Component*> deferredAwakes_;
    int deferDepth_ = 0;
    bool tearingDown_ = false;
};

}  // namespace engine
