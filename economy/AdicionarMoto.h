#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
}

// Prepares a motorcycle model: fills its paint list from the parts tagged "Pintura" under it.
class AdicionarMoto : public engine::Component {
public:
    engine::Ref<engine::Object> _moto;  // the model object, carrying its Modificacoes_Bike

    // Entry i of the model's `pinturas` takes the i-th descendant tagged "Pintura" (hidden ones too,
    // in hierarchy order): its name, renderer and object. From the first entry left without a part
    // on, the list is cut.
    void SetarPintura();
};
