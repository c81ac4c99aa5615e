#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
class Transform;
}  // namespace engine

// The entrance volume of a dressing room (a clothing store's door or the house's wardrobe): shows
// the place's enter button to the rider on foot, points the store at this place's turntable and
// camera, refuses the motorcycle with a lasting message, and turns the turntable by the look input.
class Entrar_na_LojaRoupa : public engine::Component {
public:
    static constexpr float kGiroPorEntrada = 100.0f;  // degrees per unit of "Mouse X" per second

    bool guardaRoupa = false;  // true at the house's wardrobe
    engine::Ref<engine::Transform> pivo;
    engine::Ref<engine::Object> camera;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    engine::Ref<engine::Object> BotaoEntrar() const;
};
