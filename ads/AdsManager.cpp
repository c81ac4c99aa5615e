/*
 * Turns requests to show into calls on the provider's advertisements, and their events into
 * rewards and reloads. Start settles the provider and begins four loads; each Update then ticks
 * the provider, runs the queued events and holds or releases the game's time. Event callbacks only
 * post to the queue, so closing takes two steps: CloseAd ends the showing, and the next Update
 * reloads what was used and restores the time scale.
 */
#include "ads/AdsManager.h"

#include <sstream>

#include "ads/AdUnits.h"
#include "ads/HouseAdProvider.h"
#include "bike/BikeController.h"
#include "economy/CoinSystem_Save.h"
#include "engine/loop/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/SettingsService.h"
#include "jobs/CelularBehaviour.h"

AdsManager::AdsManager() : queue_(std::make_shared<AdCallbackQueue>()) {}

void AdsManager::Start() {
    const AdUnits units =
        AdUnits::FromSettings(settings ? *settings : world().System<engine::SettingsService>().store());
    codigoInterstitial = units.interstitial;
    codigoCasino = units.casino;
    codigoExtraCoins = units.extraCoins;
    codigoGasolina = units.gasolina;
    // A provider set beforehand stays. The creations below call it unchecked, so this comes first.
    if (!provider) provider = HouseAdProvider::ForUnits(units);
    // The completion is ignored; it only has to be safe whenever it comes.
    provider->Initialise([] {});
    casinoRewardedAd = CreateAndLoadRewardedAd(codigoCasino);
    extraCoinsRewardedAd = CreateAndLoadRewardedAd(codigoExtraCoins);
    gasolinaRewardedAd = CreateAndLoadRewardedAd(codigoGasolina);
    RequestInterstitial();
    started_ = true;
}

void AdsManager::Update() {
    if (provider) provider->Tick(world().time.unscaledDeltaTime());
    // Running after Tick handles the events the provider raised in it during the same frame, so a
    // finished clip pays out at once.
    queue_->RunPending();
    HoldGameWhileShown();
}

void AdsManager::HoldGameWhileShown() {
    // An advertisement covers the game until it is closed, and the game stands still under it.
    // The advertisement's own timers run on unscaled time.
    const bool shown = Showing().showing;
    // Acts only on a change: a second pass while shown would save the 0 set below as the scale to
    // give back, and the game would stay frozen.
    if (shown == holding_) return;
    holding_ = shown;
    if (shown) {
        heldTimeScale_ = world().time.timeScale();
        world().time.SetTimeScale(0.0f);
    } else {
        world().time.SetTimeScale(heldTimeScale_);
    }
}

void AdsManager::OnDestroy() {
    // When destroyed under an advertisement, no later Update would give the time scale back.
    if (holding_) world().time.SetTimeScale(heldTimeScale_);
    holding_ = false;
}

std::unique_ptr<Ad> AdsManager::CreateAndLoadRewardedAd(const std::string& unitId) {
    AdCallbackQueue::Poster poster(queue_);
    AdEvents events;
    events.loaded = [poster] {
        poster.Post([] { engine::Log::Line("HandleRewardedAdLoaded event received"); });
    };
    // The text is copied into the queued call because the reference may not outlive the event.
    events.rewarded = [this, poster](const std::string& type, double amount) {
        poster.Post([this, type, amount] { HandleRewardedAdRewarded(type, amount); });
    };
    events.closed = [this, poster] { poster.Post([this] { HandleRewardedAdClosed(); }); };
    std::unique_ptr<Ad> ad = provider->CreateRewarded(unitId, std::move(events));
    if (ad) ad->Load();
    return ad;
}

void AdsManager::RequestInterstitial() {
    AdCallbackQueue::Poster poster(queue_);
    AdEvents events;
    // Posting matters here even on one thread: RequestInterstitial replaces the advertisement
    // whose closed event is still running.
    events.closed = [this, poster] { poster.Post([this] { RequestInterstitial(); }); };
    interstitial = provider->CreateInterstitial(codigoInterstitial, std::move(events));
    if (interstitial) interstitial->Load();
}

void AdsManager::ShowInterstitial() {
    if (!started_) return;
    if (interstitial && interstitial->IsLoaded()) interstitial->Show();
    else RequestInterstitial();
}

// When the placement isn't ready nothing is shown; it is replaced by a fresh load for a later
// press.
void AdsManager::ShowRewarded(std::unique_ptr<Ad>& placement, const std::string& unitId) {
    if (!started_) return;
    if (placement && placement->IsLoaded()) placement->Show();
    else placement = CreateAndLoadRewardedAd(unitId);
}

void AdsManager::CasinoShowRewards() { ShowRewarded(casinoRewardedAd, codigoCasino); }
void AdsManager::ExtraCoinsShowRewards() { ShowRewarded(extraCoinsRewardedAd, codigoExtraCoins); }
void AdsManager::GasolinaShowRewards() { ShowRewarded(gasolinaRewardedAd, codigoGasolina); }

void AdsManager::HandleRewardedAdClosed() {
    engine::Log::Line("HandleRewardedAdClosed event received");
    const std::pair<std::unique_ptr<Ad>*, const std::string*> placements[] = {
        {&casinoRewardedAd, &codigoCasino},
        {&extraCoinsRewardedAd, &codigoExtraCoins},
        {&gasolinaRewardedAd, &codigoGasolina}};
    // The event doesn't name its placement, so each is checked: after a casino clip,
    // casinoRewardedAd is no longer loaded and is replaced, while the others stay if loaded.
    for (const auto& [ad, unit] : placements)
        if (!*ad || !(*ad)->IsLoaded()) *ad = CreateAndLoadRewardedAd(*unit);
}

void AdsManager::HandleRewardedAdRewarded(const std::string& type, double amount) {
    std::ostringstream line;
    line << "HandleRewardedAdRewarded event received for " << amount << ' ' << type;
    engine::Log::Line(line.str());
    // The amount goes no further than the log; GrantReward picks by type alone.
    GrantReward(type);
}

void AdsManager::GrantReward(const std::string& type) {
    if (type == "VombroCoin") {
        if (CoinSystem_Save::Instance) CoinSystem_Save::Instance->AdicionarVombroCoin(kMoneyReward);
    } else if (type == "Fichas") {
        if (CelularBehaviour::Instance) CelularBehaviour::Instance->AdicionarCreditosCasino();
    } else if (type == "Gasolina") {
        // Fuel is set, not added: 5 left becomes 20, not 25.
        if (BikeController::Instance) BikeController::Instance->gasolina = kFuelReward;
    }
}

AdShowing AdsManager::Showing() const { return provider ? provider->Showing() : AdShowing{}; }

bool AdsManager::CloseAd() { return provider && provider->CloseShown(); }
