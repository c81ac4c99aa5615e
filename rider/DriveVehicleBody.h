#pragma once
#include "rider/RiderBody.h"

// The rider's body as the mounting and the crash move it: a death throws him as a ragdoll off the
// motorcycle (DriveVehicle::ThrowAsRagdoll) and the respawn stands him on foot with his walking
// controls (DriveVehicle::RestoreOnFootAt). Without a live DriveVehicle it acts as the plain body.
class DriveVehicleBody : public RiderBody {
public:
    void TakeOffMotorcycle() override;
    void SetRagdoll(bool on) override;
    void RestoreMotorcycle() override;
    void StandAt(engine::Vector3 position, engine::Quaternion rotation) override;
    engine::Vector3 Position() const override;

    static DriveVehicleBody& Shared();
};
