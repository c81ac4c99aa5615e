#pragma once
#include <string>

#include "engine/math/Vector3.h"

// What a state snapshot shows of the rider and of the motorcycle's fall, read from the live
// components (DriveVehicle, ThirdPersonCharacter, BikeController); zeros when they are missing.
struct RiderSnapshot {
    engine::Vector3 position{};     // rider.position: the walking rider's feet
    bool on_bike = false;           // rider.on_bike: BikeController.naMoto
    std::string status = "Idle";    // rider.status: DriveVehicle.playerBikeStatus by name
    float bike_status = 0.0f;       // rider.bike_status: the animator's "BikeStatus"
    int camera = 0;                 // rider.camera: DriveVehicle.cameraAtual
    bool selfie = false;            // rider.selfie
    bool walking_controls = false;  // rider.walking_controls: controles.controlePlayer shown
    bool ragdoll = false;           // rider.ragdoll: the worn body lies as a ragdoll
    float speed_ms = 0.0f;          // rider.speed_ms: ground speed of the walking body
    float life_lost = 0.0f;         // rider.life_lost: DriveVehicle.ultimoDanoQueda
    bool crashed = false;           // bike.crashed: BikeController.crashed

    static RiderSnapshot Read();
};
