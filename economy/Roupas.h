#pragma once
#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
}

// One item of the clothing store's shirts, shorts or shoes.
struct Roupas {
    std::string nome;                 // display name, unique within its category
    int id = 0;                       // equals the item's position in its list
    float valor = 0.0f;               // price
    bool comprado = false;            // owned
    engine::Ref<engine::Object> btn;  // the item's button in its list, set when the list is built
    // What is painted on the rider's material for this item.
    engine::Color texture = engine::Color::white();
};
