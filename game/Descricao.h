#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}

// The label of one button of the clothing and workshop lists.
class Descricao : public engine::Component {
public:
    engine::Ref<engine::Text> Nome;
};
