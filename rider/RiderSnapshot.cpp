/*
 * Gathers the rider's and motorcycle's present state into one plain struct, without changing any
 * of it. Each source is looked up anew and checked for null, so a read works in a scene where some
 * are absent.
 */
#include "rider/RiderSnapshot.h"

#include <cmath>

#include "bike/BikeController.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/GameManager.h"
#include "game/Interface.h"
#include "rider/DriveVehicle.h"
#include "rider/RiderRagdoll.h"

RiderSnapshot RiderSnapshot::Read() {
    RiderSnapshot s;
    if (const BikeController* bc = BikeController::Instance) {
        s.on_bike = bc->naMoto;
        s.crashed = bc->crashed;
    }
    if (const Interface* ui = Interface::Instance; ui && ui->controles.controlePlayer)
        s.walking_controls = ui->controles.controlePlayer->activeInHierarchy();
    DriveVehicle* dv = DriveVehicle::Instance;
    // The motorcycle flags and walking controls read above are kept; the other fields stay at
    // their defaults.
    if (!dv) return s;
    s.position = dv->transform().position();
    s.status = PlayerBikeStatusName(dv->playerBikeStatus);
    if (const engine::Animator* a = dv->RiderAnimator()) s.bike_status = a->GetFloat("BikeStatus");
    s.camera = dv->cameraAtual;
    s.selfie = dv->selfie;
    s.life_lost = dv->ultimoDanoQueda;
    // A kinematic body isn't moved by its velocity, so its speed is left at zero.
    if (const auto* body = dv->gameObject().GetComponent<engine::Rigidbody>(); body && !body->isKinematic()) {
        const engine::Vector3 v = body->velocity();
        // Height is left out: a velocity of (3, -10, 4) gives 5.
        s.speed_ms = std::sqrt(v.x * v.x + v.z * v.z);
    }
    if (engine::Object* root = GameManager::FindTagIn(dv->transform(), "Esqueleto"))
        if (const auto* r = root->GetComponent<RiderRagdoll>()) s.ragdoll = r->ragdollOn();
    return s;
}
