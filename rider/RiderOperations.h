#pragma once

namespace engine {
class Operations;
}

// Registers the rider's operations: his buttons (camera, selfie), getting on at once, a fall's steps
// (off the motorcycle, thrown as a ragdoll, back on foot at a point), and the vitals' death,
// ragdoll, restoring, sleep and the setters of each vital.
void RegisterRiderOperations(engine::Operations& ops);
