/*
 * Binds operation names to AdsManager's public methods and buttons by member pointer, so
 * automation goes through the same readiness checks as the game.
 */
#include "ads/AdsOperations.h"

#include "ads/AdsManager.h"
#include "engine/automation/Operations.h"

void RegisterAdsOperations(engine::Operations& ops) {
    // The texts are separate from the members: renaming a member leaves its operation name as it
    // was.
    ops.Add<&AdsManager::ShowInterstitial>("AdsManager.ShowInterstitial");
    ops.Add<&AdsManager::CasinoShowRewards>("AdsManager.CasinoShowRewards");
    ops.Add<&AdsManager::ExtraCoinsShowRewards>("AdsManager.ExtraCoinsShowRewards");
    ops.Add<&AdsManager::GasolinaShowRewards>("AdsManager.GasolinaShowRewards");
    // Returns whether it closed: a card is only closable after its few seconds.
    ops.Add<&AdsManager::CloseAd>("AdsManager.CloseAd");
    ops.AddWidget<&AdsManager::btnExtraCoins>("AdsManager.btnExtraCoins");
    ops.AddWidget<&AdsManager::btnGasolina>("AdsManager.btnGasolina");
    ops.AddWidget<&AdsManager::btnFechar>("AdsManager.btnFechar");
}
