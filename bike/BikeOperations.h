#pragma once

namespace engine {
class Operations;
}

// Registers the operations the riding HUD's switches and buttons call (the five switches, the
// wheelie, mirror and get on/off buttons, and putting a fallen motorcycle back up).
void RegisterBikeOperations(engine::Operations& ops);
