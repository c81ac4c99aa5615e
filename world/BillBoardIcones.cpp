/*
 * Points the map icons at the camera from a repeating timer, which first fires kIntervalo seconds
 * after Start. GerarIcones creates icon objects but does not add them to icones; AdicionarIcones
 * fills that list from the tag.
 */
#include "world/BillBoardIcones.h"

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

void BillBoardIcones::Start() { InvokeRepeating(&BillBoardIcones::GirarIcones, kIntervalo, kIntervalo); }

void BillBoardIcones::GirarIcones() {
    if (!cameraMinimapa) return;
    const engine::Vector3 eye = cameraMinimapa->position();
    // An icon within 0.0001 of the camera has no usable direction to look along, so it keeps its
    // rotation.
    for (const auto& icone : icones)
        if (icone && (icone->transform().position() - eye).sqrMagnitude() > 1e-8f)
            icone->transform().LookAt(eye);
}

void BillBoardIcones::AdicionarIcones() {
    // Emptied first, so a repeated call does not list the same objects twice.
    icones.clear();
    for (engine::Object* o : gameObject().scene().FindObjectsWithTag("Icones")) {
        if (paiDosIcones) o->transform().SetParent(paiDosIcones.get());
        icones.emplace_back(o);
    }
}

void BillBoardIcones::GerarIcones() {
    if (!Icone || nomeDaTag.empty()) return;
    engine::Scene& scene = gameObject().scene();
    for (engine::Object* place : scene.FindObjectsWithTag(nomeDaTag)) {
        engine::Object* icon = scene.Instantiate(Icone, paiDosIcones.get());
        if (!icon) continue;
        icon->transform().SetPositionAndRotation(place->transform().position(),
                                                 place->transform().rotation());
    }
}
