#pragma once

namespace engine {
class Operations;
}

// Registers the operations of the rider's buttons (camera, selfie), of getting on at once, and of
// a fall's steps (off the motorcycle, thrown as a ragdoll, back on foot at a point).
void RegisterRiderOperations(engine::Operations& ops);
