#include "rider/DriveVehicleBody.h"

#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/GameManager.h"
#include "rider/DriveVehicle.h"
#include "rider/RiderRagdoll.h"

namespace {

DriveVehicle* Live() {
    DriveVehicle* dv = DriveVehicle::Instance;
    return dv && !dv->destroyed() ? dv : nullptr;
}

bool Lying(const DriveVehicle& dv) {
    engine::Object* root = GameManager::FindTagIn(dv.transform(), "Esqueleto");
    const RiderRagdoll* ragdoll = root ? root->GetComponent<RiderRagdoll>() : nullptr;
    return ragdoll && ragdoll->ragdollOn();
}

}  // namespace

DriveVehicleBody& DriveVehicleBody::Shared() {
    static DriveVehicleBody body;
    return body;
}

void DriveVehicleBody::TakeOffMotorcycle() {
    DriveVehicle* dv = Live();
    if (!dv) return SceneRiderBody::Shared().TakeOffMotorcycle();
    if (dv->gettingOnBike || dv->transform().parent()) dv->MorteInVehicle();
}

void DriveVehicleBody::SetRagdoll(bool on) {
    DriveVehicle* dv = Live();
    if (!dv) return SceneRiderBody::Shared().SetRagdoll(on);
    if (on) {
        dv->ThrowAsRagdoll();
        return;
    }
    // A body put on while he rides or walks is left where it is; a lying one gets up where it came
    // to rest, and a respawn then stands him at its point.
    if (Lying(*dv)) dv->RestoreOnFootAt(dv->BodyRestingPoint(), dv->transform().eulerAngles().y);
}

void DriveVehicleBody::RestoreMotorcycle() { SceneRiderBody::Shared().RestoreMotorcycle(); }

void DriveVehicleBody::StandAt(engine::Vector3 position, engine::Quaternion rotation) {
    DriveVehicle* dv = Live();
    if (!dv) return SceneRiderBody::Shared().StandAt(position, rotation);
    dv->RestoreOnFootAt(position, rotation.eulerAngles().y);
}

engine::Vector3 DriveVehicleBody::Position() const {
    const DriveVehicle* dv = Live();
    return dv ? dv->BodyRestingPoint() : SceneRiderBody::Shared().Position();
}
