#include "economy/Entrar_na_Oficina.h"

#include "bike/BikeController.h"
#include "bike/Modificacoes_Bike.h"
#include "economy/OficinaBehaviour.h"
#include "engine/loop/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Slider.h"
#include "game/Interface.h"

namespace {

// The body of `other` when it is the motorcycle in play itself. Only the motorcycle's own collider
// (tag "Moto") counts: a seated rider's on-foot collider riding along with it does not.
engine::Transform* MotoEmJogo(engine::Collider& other) {
    if (other.gameObject().tag != "Moto") return nullptr;
    BikeController* bike = BikeController::Instance;
    engine::Rigidbody* body = other.attachedRigidbody();
    if (!bike || !body || &body->gameObject() != &bike->gameObject()) return nullptr;
    return &body->transform();
}

// A motorcycle held on its brakes never comes to exactly 0: its body keeps a few tenths of a
// km/h of suspension jitter. Standing still is what the dashboard shows as "0 km/h".
bool Parada(float bikeSpeedKmh) { return bikeSpeedKmh < 0.5f; }

}  // namespace

void Entrar_na_Oficina::OnTriggerStay(engine::Collider& other) {
    engine::Transform* moto = MotoEmJogo(other);
    Interface* ui = Interface::Instance;
    if (!moto || !ui) return;
    const BikeController& bike = *BikeController::Instance;
    Classes::Oficina& oficina = ui->oficina;
    const bool aberta = OficinaBehaviour::Instance && OficinaBehaviour::Instance->naOficina;
    const bool botaoOculto = !oficina.objButtondeEntrar || !oficina.objButtondeEntrar->activeSelf();
    // Riding off again (or getting off) inside the volume takes the button away.
    const bool pode = bike.naMoto && Parada(bike.bikeSpeed);
    if (!pode && !botaoOculto && !aberta) oficina.objButtondeEntrar->SetActive(false);
    if (pode && botaoOculto && !aberta) {
        if (oficina.objButtondeEntrar) oficina.objButtondeEntrar->SetActive(true);
        if (Modificacoes_Bike* parts = Modificacoes_Bike::Instance) {
            OficinaBehaviour::MostrarAngulo(oficina.E_rot_Y, parts->esquerdo_rotY);
            OficinaBehaviour::MostrarAngulo(oficina.E_rot_Z, parts->esquerdo_rotZ);
            OficinaBehaviour::MostrarAngulo(oficina.D_rot_Y, -parts->direito_rotY);
            OficinaBehaviour::MostrarAngulo(oficina.D_rot_Z, -parts->direito_rotZ);
        }
        ui->componentes.moto = engine::Ref<engine::Transform>(moto);
        oficina.cameraOficina = camera;
        oficina.pivotOficina = pivo;
    }
    if (pivo)
        pivo->Rotate(engine::Vector3::up(),
                     world().input.GetAxis("Mouse X") * kGrausPorArrasto * world().time.deltaTime());
}

void Entrar_na_Oficina::OnTriggerExit(engine::Collider&) {
    Interface* ui = Interface::Instance;
    if (ui && ui->oficina.objButtondeEntrar) ui->oficina.objButtondeEntrar->SetActive(false);
}
