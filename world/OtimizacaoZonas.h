#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Zona;

namespace engine {
class Object;
class Transform;
}  // namespace engine

// Zone culling: draws only the zone nearest to the rider and its neighbours, checked once a second
// from two seconds after the start. The zone lists are prepared by the set-up commands while the
// scene is built; nothing calls those during play.
class OtimizacaoZonas : public engine::Component {
public:
    engine::Ref<engine::Transform> _player;                 // the rider
    float _valorDistancia = 300.0f;                         // neighbour radius of the set-up
    std::vector<engine::Ref<engine::Object>> _gameObjects;  // the block roots to turn into zones
    std::vector<engine::Ref<Zona>> _zonas;                  // all zones
    engine::Ref<Zona> zonaAtual;                            // the zone nearest to the rider

    // Set-up commands.
    void AdicionarScriptZona();
    void AdicionarFilhos();
    void AdicionarVizinhos();
    void AdicionarRigidBody();

    // First check, two seconds after the start; then ChecarDistancia every second.
    void IniciarVerificação();
    void ChecarDistancia();

    void Start() override;

private:
    // From `zonaAtual`, moves to any zone strictly nearer to the rider, in list order.
    void FindNearest();
    void ClearActive();
};
