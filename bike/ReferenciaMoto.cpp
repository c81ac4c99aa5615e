/*
 * Carries switch states both ways between the HUD and the motorcycle. The Ligar methods take no
 * argument: each reads its toggle's present position and passes it on, so the toggle must already
 * have changed when they run. getOnBike goes the other way, writing the motorcycle's state into
 * the toggles.
 */
#include "bike/ReferenciaMoto.h"

#include "bike/BikeController.h"
#include "bike/Luzes.h"
#include "bike/Modificacoes_Bike.h"
#include "engine/ui/Toggle.h"
#include "game/Interface.h"

namespace {

Classes::ComandosDaMoto* Switches() {
    return Interface::Instance ? &Interface::Instance->comandosDaMoto : nullptr;
}

// An unassigned toggle reads as off, so its handler still runs and passes false.
bool IsOn(const Classes::Toggle& t) { return t && t->isOn(); }

void Show(const Classes::Toggle& t, bool on) {
    // Without notifying, so showing the state does not switch anything.
    if (t) t->SetIsOnWithoutNotify(on);
}

}  // namespace

void ReferenciaMoto::Ligarfarol() {
    auto* s = Switches();
    if (s && Luzes::Instance) Luzes::Instance->Ligarfarol(IsOn(s->toggleFarol));
}

void ReferenciaMoto::LigarSetaEsq() {
    auto* s = Switches();
    if (s && Luzes::Instance) Luzes::Instance->LigarSetaEsq(IsOn(s->toggleSetaEsquerda));
}

void ReferenciaMoto::LigarSetaDir() {
    auto* s = Switches();
    if (s && Luzes::Instance) Luzes::Instance->LigarSetaDir(IsOn(s->toggleSetaDireita));
}

void ReferenciaMoto::LigarAlerta() {
    auto* s = Switches();
    if (s && Luzes::Instance) Luzes::Instance->LigarAlerta(IsOn(s->toggleAlerta));
}

void ReferenciaMoto::LigarMoto() {
    auto* s = Switches();
    BikeController* bike = BikeController::Instance;
    if (!s || !bike) return;
    // The flag is set before the sound call, and switching off makes no call to Modificacoes_Bike.
    bike->ligada = IsOn(s->toggleChave);
    if (bike->ligada && Modificacoes_Bike::Instance) Modificacoes_Bike::Instance->LigarMoto();
}

void ReferenciaMoto::getOnBike() {
    auto* s = Switches();
    if (!s) return;
    // Without a motorcycle the key is shown off rather than left at its previous position.
    Show(s->toggleChave, BikeController::Instance && BikeController::Instance->ligada);
    const Luzes* l = Luzes::Instance;
    Show(s->toggleFarol, l && l->boolFarol);
    Show(s->toggleSetaEsquerda, l && l->boolsetaEsquerda);
    Show(s->toggleAlerta, l && l->boolalerta);
    Show(s->toggleSetaDireita, l && l->boolsetaDireita);
}
