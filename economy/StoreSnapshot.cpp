/*
 * Copies the store's state and the visibility of its buttons into a plain value, changing nothing
 * in the scene.
 */
#include "economy/StoreSnapshot.h"

#include "economy/LojaDeRoupa.h"
#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/Interface.h"

StoreSnapshot StoreSnapshot::Read() {
    StoreSnapshot s;
    const LojaDeRoupa* loja = LojaDeRoupa::Instance;
    // Without a live store the defaults go back, with `present` false.
    if (!loja || loja->destroyed()) return s;
    s.present = true;
    s.open = loja->aberta();
    s.wardrobe = loja->guardaRoupaAberto();
    s.tipo = loja->tipo;
    s.chosen = loja->tipoDoId;
    s.id = loja->id;
    const Interface* ui = Interface::Instance;
    // Uses activeInHierarchy, so a button under a hidden parent counts as not showing.
    s.buy = ui && ui->lojaDeRoupa.btnComprar && ui->lojaDeRoupa.btnComprar->gameObject().activeInHierarchy();
    if (ui) {
        s.enter = ui->lojaDeRoupa.buttonEntrar && ui->lojaDeRoupa.buttonEntrar->activeInHierarchy();
        s.wardrobe_enter =
            ui->casa.buttonEntrarGuardaRoupa && ui->casa.buttonEntrarGuardaRoupa->activeInHierarchy();
    }
    // If several helmets are active, the last in the list is reported.
    for (const Capacetes& c : loja->capacetes)
        if (c.capaceteObjeto && c.capaceteObjeto->activeInHierarchy()) s.helmet = c.nome;
    return s;
}
