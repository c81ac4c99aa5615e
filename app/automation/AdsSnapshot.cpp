/*
 * Reads the ads manager's present state into one JSON object and changes nothing in it.
 */
#include "app/automation/AdsSnapshot.h"

#include "ads/AdsManager.h"

namespace quirandel::app {

namespace {

// A placement with no ad object counts as not loaded.
bool Loaded(const std::unique_ptr<Ad>& ad) { return ad && ad->IsLoaded(); }

}  // namespace

nlohmann::json AdsSnapshot() {
    const AdsManager* ads = AdsManager::Instance;
    // A destroyed manager may still be pointed to, so it is treated like none.
    if (!ads || ads->destroyed()) return nullptr;
    const AdShowing s = ads->Showing();
    return {{"showing", s.showing},
            {"kind", s.showing ? nlohmann::json(s.kind) : nlohmann::json(nullptr)},
            {"unit", s.showing ? nlohmann::json(s.unitId) : nlohmann::json(nullptr)},
            {"countdown", s.countdown},
            {"closable", s.closable},
            {"watched", s.watched},
            {"card", s.card},
            {"loaded",
             {{"interstitial", Loaded(ads->interstitial)},
              {"casino", Loaded(ads->casinoRewardedAd)},
              {"extraCoins", Loaded(ads->extraCoinsRewardedAd)},
              {"gasolina", Loaded(ads->gasolinaRewardedAd)}}},
            {"QuantidadeDeEntregas", ads->QuantidadeDeEntregas}};
}

}  // namespace quirandel::app
