#pragma once
#include <string>

#include "engine/scene/Ref.h"

namespace engine {
class Object;
}

// One interchangeable part of a category other than the exhausts.
struct Troca {
    std::string nomedaPeca;             // display name and key
    engine::Ref<engine::Object> pecas;  // the part on the model; shown means worn
    bool comprado = false;
    float valor = 0.0f;
};
