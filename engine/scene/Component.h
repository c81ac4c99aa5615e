#pragma once
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class Object;
class Transform;
class World;
class Collider;
class Routine;

// Base of every behaviour. The world calls the hooks in the order documented at World::Frame.
// Creation hook (Awake) runs once when the object is first active; Start once before the first
// step; Update/FixedUpdate/LateUpdate while active and enabled; OnDestroy once at removal.
class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& gameObject() const { return *object_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool destroyed() const { return destroyed_; }

    // Lifecycle hooks. A component that does not override one of the three pass hooks leaves that
    // pass after its first call, so behaviours without per-frame work cost nothing per frame.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics callbacks, dispatched after each physics step.
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}

    // Animation pass: root motion first, then inverse kinematics per layer.
    virtual void OnAnimatorMove() {}
    virtual void OnAnimatorIK(int layer) {}

    // Delayed and repeating calls, and routines. Never cancelled; dropped with this component.
    void Invoke(std::function<void()> fn, float delaySeconds);
    template <class C>
    void Invoke(void (C::*method)(), float delaySeconds) {
        C* self = static_cast<C*>(this);
        Invoke(std::function<void()>([self, method] { (self->*method)(); }), delaySeconds);
    }
    void InvokeRepeating(std::function<void()> fn, float delaySeconds, float repeatSeconds);
    template <class C>
    void InvokeRepeating(void (C::*method)(), float delaySeconds, float repeatSeconds) {
        C* self = static_cast<C*>(this);
        InvokeRepeating(std::function<void()>([self, method] { (self->*method)(); }), delaySeconds,
                        repeatSeconds);
    }
    void StartCoroutine(Routine routine);

    // A token that expires when this component is destroyed.
    std::weak_ptr<void> lifetime() const { return life_; }

    // Place in every pass: lower runs first, equal places keep creation order. Read once, when the
    // component is added to its object; the game's places are listed in game/UpdateOrder.h.
    virtual int UpdateOrder() const { return 0; }

protected:
    // Managers publish and clear their single instance here (see SingleInstance).
    virtual void PublishInstance() {}
    virtual void UnpublishInstance() {}

private:
    Object* object_ = nullptr;
    std::shared_ptr<char> life_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;    // waiting in the world's start queue
    bool enabledHooked_ = false;  // OnEnable ran without a matching OnDisable
    bool destroyed_ = false;
    // The world's pass lists: this component's place in them, the passes whose hook it does not
    // override, and the passes whose list holds it.
    int order_ = 0;
    uint64_t seq_ = 0;
    uint8_t skips_ = 0;
    uint8_t listed_ = 0;
    friend class Object;
    friend class World;
    friend class Scene;
};

// Base of a manager with one published instance: `T::Instance` is set when the component is
// created (before its Awake) and cleared when it is destroyed, if it still points to it.
template <class T>
class SingleInstance : public Component {
public:
    static inline T* Instance = nullptr;

protected:
    void PublishInstance() override { Instance = static_cast<T*>(this); }
    void UnpublishInstance() override {
        if (Instance == static_cast<T*>(this)) Instance = nullptr;
    }
};

}  // namespace engine
