#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// The labels of one card of the dealer's purchase list.
class Componentes : public engine::Component {
public:
    engine::Ref<engine::Text> txtNomeMoto;
    engine::Ref<engine::Image> imgMoto;
    float cilindrada = 0.0f;  // engine size
    float nivel = 0.0f;       // level required
    float valor = 0.0f;       // price
};
