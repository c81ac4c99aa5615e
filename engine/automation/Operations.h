#pragma once
#include <cmath>
#include <concepts>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/automation/OpValue.h"
#include "engine/loop/World.h"
#include "engine/loop/WorldSystem.h"
#include "engine/scene/Ref.h"

namespace engine {

// The operations the game's buttons call, by "Class.method", so scripts and tools can call them
// without a pointer: each subsystem registers the methods its click handlers call, once, e.g.
//     ops.Add<&ReferenciaMoto::LigarMoto>("ReferenciaMoto.LigarMoto");
// A call finds the class's live `Instance` (or, for a class without one, its live component in
// the scene) at the time of the call, and converts the simple arguments to the method's types.
class Operations : public WorldSystem {
public:
    // What a registered operation needs: its parameter kinds and a call that reports a problem
    // (missing instance, wrong argument) as a non-empty text.
    using Call = std::function<std::string(World&, const std::vector<OpValue>&)>;
    struct Operation {
        std::vector<OpValue::Kind> params;
        Call call;
    };

    explicit Operations(World& world) : world_(world) {}

    // Registers (or replaces) `target`.
    void Register(const std::string& target, std::vector<OpValue::Kind> params, Call call);

    template <auto Method>
    void Add(const std::string& target) {
        AddMethod<Method>(target, Method);
    }

    // A widget field of a component, e.g. AddWidget<&EscolhaPersonagem::btn>("EscolhaPersonagem.btn"),
    // so scripts can press it; the field is a Ref to an object, transform or component.
    template <auto Field>
    void AddWidget(const std::string& path) {
        AddWidgetField<Field>(path, Field);
    }
    // The object of a registered widget field; null with the reason.
    Object* FindWidget(const std::string& path, std::string& error) const;
    bool HasWidget(const std::string& path) const { return widgets_.count(path) > 0; }
    // Every registered widget field's path.
    std::vector<std::string> WidgetList() const {
        std::vector<std::string> out;
        for (const auto& [path, find] : widgets_) out.push_back(path);
        return out;
    }

    // Calls `target`; an empty result is success, anything else says what went wrong.
    std::string Invoke(const std::string& target, const std::vector<OpValue>& args);
    // What the last successful call returned, when it returned a number, a text or a bool.
    const std::optional<OpValue>& lastResult() const { return result_; }
    // Every registered target with its parameter kinds, e.g. "BikeController.restart()".
    std::vector<std::string> List() const;
    bool Has(const std::string& target) const { return ops_.count(target) > 0; }

private:
    template <class P>
    static constexpr OpValue::Kind KindOf() {
        using D = std::remove_cvref_t<P>;
        if constexpr (std::is_same_v<D, bool>) return OpValue::Kind::Bool;
        else if constexpr (std::is_arithmetic_v<D>) return OpValue::Kind::Number;
        else {
            static_assert(std::is_same_v<D, std::string>, "operation parameters are numbers, texts or bools");
            return OpValue::Kind::Text;
        }
    }
    template <class P>
    static std::remove_cvref_t<P> Convert(const OpValue& v) {
        using D = std::remove_cvref_t<P>;
        if constexpr (std::is_same_v<D, bool>) return v.flag();
        else if constexpr (std::is_integral_v<D>) return static_cast<D>(std::llround(v.number()));
        else if constexpr (std::is_arithmetic_v<D>) return static_cast<D>(v.number());
        else return v.text();
    }

    // The live target of class T: its published instance, else the first live component.
    template <class T>
    static T* Find(World& world) {
        if constexpr (requires { T::Instance; }) {
            if (T::Instance && !T::Instance->destroyed()) return T::Instance;
        }
        for (Component* c : world.components())
            if (auto* t = dynamic_cast<T*>(c); t && !t->destroyed()) return t;
        return nullptr;
    }

    template <auto Method, class T, class R, class... P>
    void AddMethod(const std::string& target, R (T::*)(P...)) {
        auto call = [this, target](World& world, const std::vector<OpValue>& args) -> std::string {
            T* self = Find<T>(world);
            if (!self) return target + ": no live " + target.substr(0, target.find('.')) + " in the scene";
            auto* types = static_cast<std::tuple<P...>*>(nullptr);
            const auto indices = std::index_sequence_for<P...>{};
            if constexpr (std::is_void_v<R>) {
                (void)this;  // only a returned value is kept
                CallWith<Method>(*self, args, indices, types);
            } else {
                Keep(CallWith<Method>(*self, args, indices, types));
            }
            return {};
        };
        Register(target, {KindOf<P>()...}, call);
    }
    template <class R>
    void Keep(const R& r) {
        if constexpr (std::is_same_v<R, bool> || std::is_same_v<R, std::string>) result_ = OpValue(r);
        else if constexpr (std::is_arithmetic_v<R>) result_ = OpValue(static_cast<double>(r));
    }
    // A getter: callable like any operation; what it reads is in the state snapshot.
    template <auto Method, class T, class R, class... P>
    void AddMethod(const std::string& target, R (T::*)(P...) const) {
        AddMethod<Method>(target, static_cast<R (T::*)(P...)>(nullptr));
    }
    template <auto Method, class T, size_t... I, class... P>
    static decltype(auto) CallWith(T& self, const std::vector<OpValue>& args, std::index_sequence<I...>,
                                   std::tuple<P...>*) {
        return (self.*Method)(Convert<P>(args[I])...);
    }

    template <auto Field, class T, class F>
    void AddWidgetField(const std::string& path, F T::*) {
        widgets_[path] = [path](World& world, std::string& error) -> Object* {
            T* self = Find<T>(world);
            if (!self) {
                error = path + ": no live " + path.substr(0, path.find('.')) + " in the scene";
                return nullptr;
            }
            auto* target = (self->*Field).get();
            if (!target) error = path + " holds no live object";
            return target ? ObjectOf(target) : nullptr;
        };
    }
    static Object* ObjectOf(Object* o) { return o; }
    static Object* ObjectOf(Transform* t) { return &t->gameObject(); }
    static Object* ObjectOf(Component* c) { return &c->gameObject(); }

    World& world_;
    std::map<std::string, Operation> ops_;
    std::optional<OpValue> result_;
    std::map<std::string, std::function<Object*(World&, std::string&)>> widgets_;
};

}  // namespace engine
