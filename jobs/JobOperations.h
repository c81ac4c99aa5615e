#pragma once

namespace engine {
class Operations;
}

// Registers the job controller's operations: starting a job of a kind (by name or number, as the
// phone's apps do), the collect and finish buttons, and the death during a job.
void RegisterJobOperations(engine::Operations& ops);
