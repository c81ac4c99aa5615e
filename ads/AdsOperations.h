#pragma once

namespace engine {
class Operations;
}

// Registers the advertising operations: the interstitial, the three rewarded placements, and the
// player closing what is shown.
void RegisterAdsOperations(engine::Operations& ops);
