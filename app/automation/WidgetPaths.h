#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

class Interface;

namespace engine {
class Operations;
}

namespace quirandel::app {

// The scene objects the UI registry holds, by record and field path ("controles.btnCelular", a list
// element by index: "vombroCoinUI.VombroCoin_Text.0"), and the widget fields components registered
// ("Class.field", see engine::Operations::AddWidget), for scripts that press, type or read them.
class WidgetPaths {
public:
    explicit WidgetPaths(const Interface* ui, const engine::Operations* fields = nullptr);

    // The object at `path`; null with the reason (unknown path, unset field, destroyed object).
    engine::Object* Find(const std::string& path, std::string& error) const;
    // The registry path of `obj`, or empty.
    std::string PathOf(const engine::Object* obj) const;
    const std::vector<std::pair<std::string, engine::Ref<engine::Object>>>& entries() const {
        return entries_;
    }

    template <class T>
    void Add(const std::string& path, const engine::Ref<T>& ref) {
        entries_.emplace_back(path, ObjectOf(ref.get()));
    }
    template <class T>
    void Add(const std::string& path, const std::vector<engine::Ref<T>>& list) {
        for (size_t i = 0; i < list.size(); ++i) Add(path + "." + std::to_string(i), list[i]);
    }

private:
    static engine::Object* ObjectOf(engine::Object* o) { return o; }
    static engine::Object* ObjectOf(engine::Transform* t) { return t ? &t->gameObject() : nullptr; }
    static engine::Object* ObjectOf(engine::Component* c) { return c ? &c->gameObject() : nullptr; }

    std::vector<std::pair<std::string, engine::Ref<engine::Object>>> entries_;
    const engine::Operations* fields_ = nullptr;
};

}  // namespace quirandel::app
