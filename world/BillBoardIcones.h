#pragma once
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
class Transform;
}  // namespace engine

// Keeps the map's place icons turned towards the map camera, every 0.1 s.
class BillBoardIcones : public engine::Component {
public:
    static constexpr float kIntervalo = 0.1f;

    std::vector<engine::Ref<engine::Object>> icones;  // the icons to turn
    std::string nomeDaTag;                            // tag of the places that get icons
    engine::Prefab Icone;                             // the icon template
    engine::Ref<engine::Transform> paiDosIcones;      // parent of the icons
    engine::Ref<engine::Transform> cameraMinimapa;    // the map camera

    void Start() override;
    // Turns every icon to face the map camera; does nothing without one.
    void GirarIcones();
    // Building aids: collect the objects tagged "Icones" under paiDosIcones, or make one icon for
    // every object tagged nomeDaTag, at its position and rotation.
    void AdicionarIcones();
    void GerarIcones();
};
