#pragma once
#include "engine/scene/Component.h"

// On each moto-taxi passenger: picked up from the motorcycle. Riding in shows the collect button;
// walking in, the rider is asked (until he leaves) to come back on the motorcycle.
class Coletar_Passageiro : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    // Once aboard, the passenger rides along inside the motorcycle's own volume: his contacts no
    // longer ask for a pick-up.
    static bool ABordo();
};
