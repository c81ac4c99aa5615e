/*
 * Binds text names to member functions of the dealer and the paint class, so they can be called by
 * name.
 */
#include "economy/DealerOperations.h"

#include "economy/AdicionarMoto.h"
#include "economy/Gerenciador_de_Motos.h"
#include "engine/automation/Operations.h"

void RegisterDealerOperations(engine::Operations& ops) {
    ops.Add<&Gerenciador_de_Motos::instanciarMoto>("Gerenciador_de_Motos.instanciarMoto");
    ops.Add<&Gerenciador_de_Motos::exibirMoto>("Gerenciador_de_Motos.exibirMoto");
    // Takes no model id: it buys the catalogue entry at indice, which exibirMoto sets.
    ops.Add<&Gerenciador_de_Motos::comprarMoto>("Gerenciador_de_Motos.comprarMoto");
    ops.Add<&Gerenciador_de_Motos::ajustar>("Gerenciador_de_Motos.ajustar");
    ops.Add<&Gerenciador_de_Motos::LinkarMoto>("Gerenciador_de_Motos.LinkarMoto");
    ops.Add<&Gerenciador_de_Motos::destroyMotoAtual>("Gerenciador_de_Motos.destroyMotoAtual");
    ops.Add<&AdicionarMoto::SetarPintura>("AdicionarMoto.SetarPintura");
}
