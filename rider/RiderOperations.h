#pragma once

namespace engine {
class Operations;
}

// Registers the vitals' operations: death, ragdoll, restoring, sleep and the setters of each vital.
void RegisterRiderOperations(engine::Operations& ops);
