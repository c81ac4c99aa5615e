#include "bike/ReferenciaMoto.h"

#include "bike/BikeController.h"
#include "engine/ui/Toggle.h"
#include "game/Interface.h"

namespace {

Classes::ComandosDaMoto* Switches() {
    return Interface::Instance ? &Interface::Instance->comandosDaMoto : nullptr;
}

bool IsOn(const Classes::Toggle& t) { return t && t->isOn(); }

void Call(const std::function<void(bool)>& hook, bool on) {
    if (hook) hook(on);
}

bool Read(const std::function<bool()>& state) { return state && state(); }

void Show(const Classes::Toggle& t, bool on) {
    // Without notifying, so showing the state does not switch anything.
    if (t) t->SetIsOnWithoutNotify(on);
}

}  // namespace

void ReferenciaMoto::Ligarfarol() {
    if (auto* s = Switches()) Call(hooks.Ligarfarol, IsOn(s->toggleFarol));
}

void ReferenciaMoto::LigarSetaEsq() {
    if (auto* s = Switches()) Call(hooks.LigarSetaEsq, IsOn(s->toggleSetaEsquerda));
}

void ReferenciaMoto::LigarSetaDir() {
    if (auto* s = Switches()) Call(hooks.LigarSetaDir, IsOn(s->toggleSetaDireita));
}

void ReferenciaMoto::LigarAlerta() {
    if (auto* s = Switches()) Call(hooks.LigarAlerta, IsOn(s->toggleAlerta));
}

void ReferenciaMoto::LigarMoto() {
    auto* s = Switches();
    BikeController* bike = BikeController::Instance;
    if (!s || !bike) return;
    bike->ligada = IsOn(s->toggleChave);
    if (bike->ligada && hooks.LigarMotoSom) hooks.LigarMotoSom();
}

void ReferenciaMoto::getOnBike() {
    auto* s = Switches();
    if (!s) return;
    Show(s->toggleChave, BikeController::Instance && BikeController::Instance->ligada);
    Show(s->toggleFarol, Read(hooks.boolFarol));
    Show(s->toggleSetaEsquerda, Read(hooks.boolsetaEsquerda));
    Show(s->toggleAlerta, Read(hooks.boolalerta));
    Show(s->toggleSetaDireita, Read(hooks.boolsetaDireita));
}
