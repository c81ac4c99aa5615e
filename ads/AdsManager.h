#pragma once
#include <memory>
#include <string>

#include "ads/Ad.h"
#include "ads/AdCallbackQueue.h"
#include "ads/AdProvider.h"
#include "ads/AdShowing.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/UpdateOrder.h"

namespace engine {
class SettingsStore;
}

// Full-screen interstitials at the game's natural breaks and three optional rewarded videos. Keeps
// one interstitial and the three rewarded advertisements loaded, shows them on request, reloads
// them once used and grants the reward the service reports. The service's events may come from any
// thread, or after this component is gone: they are queued and run here on the main thread, once a
// frame, and dropped with the component.
class AdsManager : public engine::SingleInstance<AdsManager> {
public:
    static constexpr float kMoneyReward = 500.0f;
    static constexpr float kFuelReward = 20.0f;

    // The advertising service; set before the component starts (the house advertising when none).
    // Declared before the advertisements, so they go before their provider.
    std::unique_ptr<AdProvider> provider;
    // Settings to read the unit ids from; the world's settings store when null.
    engine::SettingsStore* settings = nullptr;

    // Jobs finished since the last job-triggered interstitial; not saved.
    int QuantidadeDeEntregas = 0;
    std::unique_ptr<Ad> interstitial;
    std::unique_ptr<Ad> casinoRewardedAd;
    std::unique_ptr<Ad> extraCoinsRewardedAd;
    std::unique_ptr<Ad> gasolinaRewardedAd;
    // The on-screen buttons that offer the money and fuel rewards, and the one that closes what is
    // shown (scene data; may be empty).
    engine::Ref<engine::Object> btnExtraCoins, btnGasolina, btnFechar;
    // The unit ids (deployment settings, read at start).
    std::string codigoInterstitial, codigoCasino, codigoExtraCoins, codigoGasolina;

    AdsManager();

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    int UpdateOrder() const override { return UpdateOrder::kAds; }

    void ShowInterstitial();
    void CasinoShowRewards();
    void ExtraCoinsShowRewards();
    void GasolinaShowRewards();

    // Grants the reward of a type text; any other text grants nothing.
    static void GrantReward(const std::string& type);
    // What the service shows now, and the player closing it (false when it can't be closed yet).
    AdShowing Showing() const;
    bool CloseAd();
    bool started() const { return started_; }

private:
    std::unique_ptr<Ad> CreateAndLoadRewardedAd(const std::string& unitId);
    void RequestInterstitial();
    void ShowRewarded(std::unique_ptr<Ad>& placement, const std::string& unitId);
    void HandleRewardedAdClosed();
    void HandleRewardedAdRewarded(const std::string& type, double amount);
    void HoldGameWhileShown();

    std::shared_ptr<AdCallbackQueue> queue_;
    bool started_ = false;
    bool holding_ = false;        // the game's time is held while an advertisement shows
    float heldTimeScale_ = 1.0f;  // the time scale to give back
};
