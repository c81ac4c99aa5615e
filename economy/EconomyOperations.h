#pragma once

namespace engine {
class Operations;
}

// Registers the wallet's operations: income, expense, loans, the money labels and the delayed save.
void RegisterEconomyOperations(engine::Operations& ops);
