#pragma once
#include <type_traits>

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace engine {

template <class T>
Ref<T>::Ref(T* target) : ptr_(target) {
    if (!target) return;
    if constexpr (std::is_base_of_v<Component, T>) {
        life_ = target->lifetime();
    } else if constexpr (std::is_same_v<T, Transform> || std::is_same_v<T, const Transform>) {
        life_ = target->gameObject().lifetime();
    } else {
        life_ = target->lifetime();
    }
}

}  // namespace engine
