#pragma once

namespace engine {
class Operations;
}

// Registers the operations the phone's GPS and the clock are driven by.
void RegisterWorldOperations(engine::Operations& ops);
