#pragma once
#include <string>

namespace engine {
class SettingsStore;
}

// The four advertisement unit ids, deployment settings kept in the settings store. The defaults
// are the house advertising's own placements.
struct AdUnits {
    static constexpr const char* kInterstitialKey = "AdUnitInterstitial";
    static constexpr const char* kCasinoKey = "AdUnitCasino";
    static constexpr const char* kExtraCoinsKey = "AdUnitExtraCoins";
    static constexpr const char* kGasolinaKey = "AdUnitGasolina";

    std::string interstitial = "house-interstitial";
    std::string casino = "house-casino";
    std::string extraCoins = "house-extra-coins";
    std::string gasolina = "house-gasolina";

    // The ids the store holds, the defaults for keys it lacks or holds empty.
    static AdUnits FromSettings(const engine::SettingsStore& settings);
};
