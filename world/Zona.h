#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class MeshRenderer;
}  // namespace engine

// One city block for zone culling: its renderers and the blocks drawn together with it. The zone's
// position is its object's. Culling only switches the renderers: the objects stay active and their
// colliders keep working.
class Zona : public engine::Component {
public:
    std::vector<engine::Ref<Zona>> vizinhas;  // neighbouring zones, in scene order
    std::vector<engine::Ref<engine::MeshRenderer>>
        objetosFilhos;   // every renderer under it, inactive ones too
    bool ativo = false;  // to be drawn in the current check

    // Set-up: collects every renderer under this zone's object.
    void CarregarObjetosFilhos();
    // Set-up: the neighbours are the other zones of the scene at most `distancia` + 50 away.
    void CarregarVizinhas(float distancia);
    void AtivarObjetosFilhos();
    void DesativarObjetosFilhos();
};
