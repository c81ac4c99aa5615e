#pragma once
#include <nlohmann/json.hpp>

namespace quirandel::app {

// The advertising as a script sees it: what is shown (kind, countdown, whether it may be closed,
// whether a clip was watched to its end), which placements are loaded, and the job count towards
// the next interstitial. Null without an ads manager.
nlohmann::json AdsSnapshot();

}  // namespace quirandel::app
