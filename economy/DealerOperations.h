#pragma once

namespace engine {
class Operations;
}

// Registers the dealer's and the garage's operations: showing a model, buying it, the lists, the
// swap of the motorcycle in use.
void RegisterDealerOperations(engine::Operations& ops);
