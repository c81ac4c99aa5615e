#include "world/Colisor_FimdoMundo.h"

#include "ads/AdsManager.h"
#include "bike/BikeController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "game/Interface.h"

namespace {

// The object that moves as a whole: the body the collider belongs to, or the collider's own object.
engine::Object& Mover(engine::Collider& c) {
    if (engine::Rigidbody* body = c.attachedRigidbody()) return body->gameObject();
    return c.gameObject();
}

void Stop(engine::Object& o) {
    if (auto* body = o.GetComponent<engine::Rigidbody>()) {
        body->SetVelocity({});
        body->SetAngularVelocity({});
    }
}

Interface* Ui() { return Interface::Instance; }

}  // namespace

void Colisor_FimdoMundo::OnTriggerEnter(engine::Collider& other) {
    engine::Object& mover = Mover(other);
    if (other.gameObject().CompareTag("Player") || mover.CompareTag("Player")) {
        TirarPiloto();
        DevolverPiloto(&mover);
        if (AdsManager::Instance) AdsManager::Instance->ShowInterstitial();
        return;
    }
    if (!other.gameObject().CompareTag("Moto") && !mover.CompareTag("Moto")) return;
    BikeController* bike = mover.GetComponentInParent<BikeController>();
    if (bike && bike->naMoto) {
        // Seated on a motorcycle falling off the world: the rider is taken off and put back too.
        // Without a walking rider in the scene the rider is the motorcycle's: it goes back with him.
        Interface* ui = Ui();
        engine::Transform* rider = ui ? ui->componentes.player.get() : nullptr;
        if (rider && bike == BikeController::Instance && TirarPiloto() &&
            DevolverPiloto(&rider->gameObject()) && AdsManager::Instance)
            AdsManager::Instance->ShowInterstitial();  // he fell off the world as much as on foot
    }
    DevolverMoto(mover);
}

bool Colisor_FimdoMundo::TirarPiloto() {
    BikeController* bike = BikeController::Instance;
    if (!bike || !bike->naMoto) return false;
    bike->naMoto = false;
    Interface* ui = Ui();
    engine::Transform* rider = ui ? ui->componentes.player.get() : nullptr;
    if (rider && rider->IsChildOf(bike->transform())) rider->SetParent(nullptr, true);
    return true;
}

bool Colisor_FimdoMundo::DevolverPiloto(engine::Object* rider) {
    Interface* ui = Ui();
    if (!rider || !ui || ui->targetGPS.casas.empty() || !ui->targetGPS.casas.front()) return false;
    rider->transform().SetPosition(ui->targetGPS.casas.front()->position());
    Stop(*rider);
    return true;
}

bool Colisor_FimdoMundo::DevolverMoto(engine::Object& moto) {
    Interface* ui = Ui();
    const engine::Transform* point = ui ? ui->componentes.pontoDaMoto.get() : nullptr;
    if (!point) return false;
    moto.transform().SetPositionAndRotation(point->position(), point->rotation());
    Stop(moto);
    return true;
}
