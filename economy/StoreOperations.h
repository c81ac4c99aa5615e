#pragma once

namespace engine {
class Operations;
}

// Registers the clothing store's operations: the buttons of the dressing room, the enter buttons
// of the store and the wardrobe, the helmet toggle and the worn ids.
void RegisterStoreOperations(engine::Operations& ops);
