/*
 * Overlays stored unit ids on the struct's own defaults, each field serving as its own fallback.
 */
#include "ads/AdUnits.h"

#include "engine/platform/SettingsStore.h"

namespace {

std::string Read(const engine::SettingsStore& s, const char* key, const std::string& fallback) {
    std::string v = s.GetString(key, fallback);
    // The second test catches a stored empty text, which GetString may return as it is.
    return v.empty() ? fallback : v;
}

}  // namespace

AdUnits AdUnits::FromSettings(const engine::SettingsStore& settings) {
    AdUnits u;
    u.interstitial = Read(settings, kInterstitialKey, u.interstitial);
    u.casino = Read(settings, kCasinoKey, u.casino);
    u.extraCoins = Read(settings, kExtraCoinsKey, u.extraCoins);
    u.gasolina = Read(settings, kGasolinaKey, u.gasolina);
    return u;
}
