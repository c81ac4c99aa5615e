#pragma once

namespace engine {
class Operations;
}

// Registers the operations of the workshop's buttons (enter, leave, back, buy, the category and item
// buttons) and the bike's preview, buy and wear operations they call.
void RegisterWorkshopOperations(engine::Operations& ops);
