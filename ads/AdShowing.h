#pragma once
#include <string>

// What a provider has on screen, for the HUD and the automation.
struct AdShowing {
    bool showing = false;
    std::string kind;        // "interstitial" or "rewarded"; empty when nothing is shown
    std::string unitId;      // the placement's unit id
    float countdown = 0.0f;  // seconds until it may be closed (interstitial) or is watched (rewarded)
    bool closable = false;
    bool watched = false;  // a rewarded clip played to its end
    int card = 0;          // which of the provider's cards is shown
};
