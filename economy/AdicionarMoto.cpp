/*
 * Pairs the tagged parts of a motorcycle model with its paint entries purely by position, so
 * reordering the hierarchy changes which entry a part fills.
 */
#include "economy/AdicionarMoto.h"

#include <algorithm>
#include <vector>

#include "bike/Modificacoes_Bike.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace {

// Lists a parent before its children and searches below tagged parts too; `t` itself is not
// tested.
void CollectTagged(const engine::Transform& t, std::vector<engine::Object*>& out) {
    for (engine::Transform* child : t.children()) {
        if (child->gameObject().tag == "Pintura") out.push_back(&child->gameObject());
        CollectTagged(*child, out);
    }
}

}  // namespace

void AdicionarMoto::SetarPintura() {
    engine::Object* moto = _moto.get();
    auto* parts = moto ? moto->GetComponent<Modificacoes_Bike>() : nullptr;
    if (!parts) return;
    std::vector<engine::Object*> painted;
    CollectTagged(moto->transform(), painted);
    std::vector<Pintura>& list = parts->pinturas;
    // The list never grows: parts beyond its length are ignored.
    for (size_t i = 0; i < painted.size() && i < list.size(); ++i) {
        list[i].nomedaPeca = painted[i]->name;
        list[i].meshRenderer =
            engine::Ref<engine::MeshRenderer>(painted[i]->GetComponent<engine::MeshRenderer>());
        list[i].peca = engine::Ref<engine::Object>(painted[i]);
    }
    // With three parts and five entries, three remain, provided the fourth held no part already.
    auto firstEmpty = std::find_if(list.begin(), list.end(), [](const Pintura& p) { return !p.peca; });
    list.erase(firstEmpty, list.end());
}
