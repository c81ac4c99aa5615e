/*
 * Binds methods of DriveVehicle and PersonVitalidade to the text names by which the automation
 * calls them. Each name is the class and the method joined by a dot. The compiler checks the
 * method pointer but not the string beside it, so renaming a method leaves the old text in place
 * until it is changed by hand, and scripts that use a changed text must change with it.
 */
#include "rider/RiderOperations.h"

#include "engine/automation/Operations.h"
#include "rider/DriveVehicle.h"
#include "rider/PersonVitalidade.h"

void RegisterRiderOperations(engine::Operations& ops) {
    ops.Add<&DriveVehicle::TrocarCamera>("DriveVehicle.TrocarCamera");
    ops.Add<&DriveVehicle::Selfie>("DriveVehicle.Selfie");
    ops.Add<&DriveVehicle::MorteInVehicle>("DriveVehicle.MorteInVehicle");
    ops.Add<&DriveVehicle::ThrowAsRagdoll>("DriveVehicle.ThrowAsRagdoll");
    // The cast picks the overload without arguments; an overloaded name alone can't be a template
    // argument.
    ops.Add<static_cast<void (DriveVehicle::*)()>(&DriveVehicle::MountImmediately)>(
        "DriveVehicle.MountImmediately");
    // Scripts give the point in the map's frame, as every position of the automation.
    ops.Add<static_cast<void (DriveVehicle::*)(float, float, float, float)>(&DriveVehicle::RestoreOnFootAt)>(
        "DriveVehicle.RestoreOnFootAt");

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
