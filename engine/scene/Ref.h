#pragma once
#include <cstddef>
#include <memory>

namespace engine {

class Object;
class Transform;
class Component;

namespace ref_detail {
// The token that expires with each kind of target (a transform lives as long as its object).
// Plain functions, so building a Ref needs nothing beyond this header.
std::weak_ptr<void> LifetimeOf(const Object* target);
std::weak_ptr<void> LifetimeOf(const Transform* target);
std::weak_ptr<void> LifetimeOf(const Component* target);
}  // namespace ref_detail

// A reference to an object, transform or component that reads as null once its target has been
// destroyed, so logic can hold on to scene things without dangling.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // A component type must be complete here (its base is what tells its lifetime).
    Ref(T* target) : ptr_(target) {
        if (target) life_ = ref_detail::LifetimeOf(target);
    }

    T* get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<void> life_;
};

}  // namespace engine
