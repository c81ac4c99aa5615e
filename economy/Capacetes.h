#pragma once
#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
}

// One helmet of the clothing store.
struct Capacetes {
    std::string nome;                                // display name, unique among the helmets
    int id = 0;                                      // equals the helmet's position in its list
    float valor = 0.0f;                              // price
    bool comprado = false;                           // owned
    engine::Ref<engine::Object> capaceteObjeto;      // the helmet on the rider's head, shown or hidden
    engine::Ref<engine::Object> btn;                 // the helmet's button in its list
    engine::Color texture = engine::Color::white();  // painted on the helmet's material
};
