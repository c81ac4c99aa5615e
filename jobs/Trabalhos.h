#pragma once

#include "engine/scene/Component.h"

// The job controller: picks the pick-up and the drop, prices the job, guides the rider with the
// GPS and pays money and experience on delivery. One job runs at a time (`entregando` of the GPS
// destinations).
class Trabalhos : public engine::SingleInstance<Trabalhos> {
public:
    enum Works { Eats = 0, Cedex = 1, IMototaxi = 2 };

    Works work = Eats;
    int indicePassageiro = 0;
    float pagamento = 0.0f;

    // Starts a job of this kind: chooses the places, sets `pagamento` (0 when none could be offered).
    void getTrabalho(Works kind);
    // The on-screen collect and finish buttons.
    void Coletar();
    void Finalizar();
};
