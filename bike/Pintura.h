#pragma once
#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Ref.h"

namespace engine {
class MeshRenderer;
class Object;
}  // namespace engine

// One paintable body part.
struct Pintura {
    std::string nomedaPeca;
    engine::Ref<engine::MeshRenderer> meshRenderer;  // its material colour is the paint
    engine::Ref<engine::Object> peca;                // offered for painting only while shown
    float valor = 0.0f;                              // price of one paint job
    engine::Color color = engine::Color::white();    // the paid colour
};
