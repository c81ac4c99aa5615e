#pragma once

namespace engine {
class Operations;
}

// Registers the operations the start-up screens, the progression registry, the game manager and the
// motorcycle parts call, and the new-rider and status screens' widget fields.
void RegisterGameOperations(engine::Operations& ops);
