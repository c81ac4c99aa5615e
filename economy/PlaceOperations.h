#pragma once

namespace engine {
class Operations;
}

// Registers the operations of the gas station's pump, the counters and the house, as their
// buttons call them, plus a setter of the motorcycle's fuel for scripts.
void RegisterPlaceOperations(engine::Operations& ops);
