#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// On each button of the dealer's and the garage's lists: its name label and picture, and on the
// sale buttons the model's displacement, level and price.
class Componentes : public engine::Component {
public:
    engine::Ref<engine::Text> txtNomeMoto;
    engine::Ref<engine::Image> imgMoto;
    float cilindrada = 0.0f;
    float nivel = 0.0f;
    float valor = 0.0f;
};
