#include "rider/RiderOperations.h"

#include "engine/automation/Operations.h"
#include "rider/PersonVitalidade.h"

void RegisterRiderOperations(engine::Operations& ops) {
    ops.Add<&PersonVitalidade::RagDoll>("PersonVitalidade.RagDoll");
    ops.Add<&PersonVitalidade::Morreu>("PersonVitalidade.Morreu");
    ops.Add<&PersonVitalidade::Restaurar>("PersonVitalidade.Restaurar");
    ops.Add<&PersonVitalidade::Dormiu>("PersonVitalidade.Dormiu");
    ops.Add<&PersonVitalidade::DisableRagdoll>("PersonVitalidade.DisableRagdoll");
    ops.Add<&PersonVitalidade::SetVidaAtual>("PersonVitalidade.SetVidaAtual");
    ops.Add<&PersonVitalidade::SetEnergiaAtual>("PersonVitalidade.SetEnergiaAtual");
    ops.Add<&PersonVitalidade::SetFomeAtual>("PersonVitalidade.SetFomeAtual");
    ops.Add<&PersonVitalidade::SetSedeAtual>("PersonVitalidade.SetSedeAtual");
}
