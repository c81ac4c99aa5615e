/*
 * Holds what one zone needs for culling: the renderers below its object and references to nearby
 * zones. Both Carregar methods clear their list first, so they can be rerun after the scene
 * changes; the two switching methods act only on the renderers collected by then.
 */
#include "world/Zona.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

void Zona::CarregarObjetosFilhos() {
    objetosFilhos.clear();
    for (engine::MeshRenderer* r : gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
        objetosFilhos.emplace_back(r);
}

void Zona::CarregarVizinhas(float distancia) {
    vizinhas.clear();
    const engine::Vector3 here = transform().position();
    for (const auto& o : gameObject().scene().objects()) {
        if (o->destroyed()) continue;
        for (Zona* z : o->GetComponents<Zona>()) {
            // Distance runs between object positions, not block edges: with distancia 300, a zone
            // exactly 350 away still counts.
            if (z != this && engine::Vector3::Distance(here, z->transform().position()) <= distancia + 50.0f)
                vizinhas.emplace_back(z);
        }
    }
}

void Zona::AtivarObjetosFilhos() {
    for (const auto& r : objetosFilhos) {
        if (r) r->SetEnabled(true);
    }
}

void Zona::DesativarObjetosFilhos() {
    for (const auto& r : objetosFilhos) {
        if (r) r->SetEnabled(false);
    }
}
