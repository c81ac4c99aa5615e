#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Collider;
class Object;
}  // namespace engine

// The trigger around and below the playable area. A rider who falls in is put back at the first
// house; a motorcycle at the motorcycle point, standing still. A rider still seated is taken off
// first, so he is not carried off with the motorcycle.
class Colisor_FimdoMundo : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;

    // Takes a seated rider off the motorcycle in play; false when nobody is seated.
    static bool TirarPiloto();
    // Puts the rider back at the first house; false without a house or a rider.
    static bool DevolverPiloto(engine::Object* rider);
    // Puts the motorcycle back at the motorcycle point, at rest; false without the point.
    static bool DevolverMoto(engine::Object& moto);
};
