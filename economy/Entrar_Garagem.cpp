#include "economy/Entrar_Garagem.h"

#include "bike/BikeController.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "game/Interface.h"
#include "rider/DriveVehicle.h"

namespace {

engine::Object* Panel() {
    Interface* ui = Interface::Instance;
    return ui ? ui->casa.panelTrocarMoto.get() : nullptr;
}

// The walking body rides along with the motorcycle while seated; it is not the rider on foot then.
bool Seated() {
    if (DriveVehicle::Instance && DriveVehicle::Instance->gettingOnBike) return true;
    const BikeController* bc = BikeController::Instance;
    return bc && !bc->destroyed() && bc->naMoto;
}

}  // namespace

void Entrar_Garagem::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().tag != "Player" || Seated()) return;
    if (engine::Object* p = Panel()) p->SetActive(true);
}

void Entrar_Garagem::OnTriggerExit(engine::Collider&) {
    if (engine::Object* p = Panel()) p->SetActive(false);
}
