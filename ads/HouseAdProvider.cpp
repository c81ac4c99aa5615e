/*
 * Plays advertisements inside the game, driven by Tick. A new HouseAd registers itself, Load puts
 * it in a waiting list, the next Tick marks it loaded, and Show claims the single shown_ slot,
 * whose clock Tick advances until CloseShown frees it. The lists and the slot hold raw pointers to
 * advertisements owned by the caller, so Forget must clear all three when one is destroyed.
 */
#include "ads/HouseAdProvider.h"

#include <algorithm>

#include "ads/AdUnits.h"
#include "ads/HouseAd.h"

namespace {

// Frame times summed in floats fall a hair short of a whole second count.
constexpr float kSlack = 1e-3f;

}  // namespace

std::unique_ptr<HouseAdProvider> HouseAdProvider::ForUnits(const AdUnits& units) {
    auto house = std::make_unique<HouseAdProvider>();
    house->rewards[units.casino] = {"Fichas", 3.0};
    house->rewards[units.extraCoins] = {"VombroCoin", 500.0};
    house->rewards[units.gasolina] = {"Gasolina", 20.0};
    return house;
}

HouseAdProvider::~HouseAdProvider() {
    // Advertisements that outlive their provider stop talking to it.
    for (HouseAd* ad : live_) ad->provider_ = nullptr;
}

void HouseAdProvider::Adopt(HouseAd* ad) { live_.push_back(ad); }

void HouseAdProvider::Initialise(std::function<void()> done) {
    if (done) done();
}

std::unique_ptr<Ad> HouseAdProvider::CreateRewarded(const std::string& unitId, AdEvents events) {
    return std::make_unique<HouseAd>(*this, unitId, true, std::move(events));
}

std::unique_ptr<Ad> HouseAdProvider::CreateInterstitial(const std::string& unitId, AdEvents events) {
    return std::make_unique<HouseAd>(*this, unitId, false, std::move(events));
}

void HouseAdProvider::Queue(HouseAd* ad) {
    if (std::find(loading_.begin(), loading_.end(), ad) == loading_.end()) loading_.push_back(ad);
}

bool HouseAdProvider::Present(HouseAd* ad) {
    if (shown_) return false;
    shown_ = ad;
    elapsed_ = 0.0f;
    watched_ = false;
    if (!ad->rewarded()) {
        // With 3 cards the turns go 0, 1, 2, then 3 % 3 = 0. The remainder is taken at use because
        // cards is public and may change size between showings.
        card_ = cards.empty() ? 0 : nextCard_ % static_cast<int>(cards.size());
        nextCard_ = card_ + 1;
    }
    return true;
}

void HouseAdProvider::Forget(HouseAd* ad) {
    live_.erase(std::remove(live_.begin(), live_.end(), ad), live_.end());
    loading_.erase(std::remove(loading_.begin(), loading_.end(), ad), loading_.end());
    if (shown_ == ad) shown_ = nullptr;
}

void HouseAdProvider::Tick(float unscaledSeconds) {
    // Loads asked for before this tick complete now; an event may start another load.
    std::vector<HouseAd*> done;
    // Swapping first means a Load made from an event lands in the emptied list and waits for the
    // next tick, leaving this loop's vector untouched.
    done.swap(loading_);
    for (HouseAd* ad : done) {
        ad->loaded_ = true;
        if (ad->events_.loaded) ad->events_.loaded();
    }
    if (!shown_) return;
    elapsed_ += std::max(0.0f, unscaledSeconds);
    // The clip counts as watched from 14.999 seconds; watched_ keeps later ticks from raising the
    // reward again.
    if (shown_->rewarded() && !watched_ && elapsed_ >= kClipSeconds - kSlack) {
        watched_ = true;
        auto reward = rewards.find(shown_->unitId());
        if (reward != rewards.end() && shown_->events_.rewarded)
            shown_->events_.rewarded(reward->second.type, reward->second.amount);
    }
}

AdShowing HouseAdProvider::Showing() const {
    AdShowing s;
    if (!shown_) return s;
    s.showing = true;
    s.kind = shown_->rewarded() ? "rewarded" : "interstitial";
    s.unitId = shown_->unitId();
    const float length = shown_->rewarded() ? kClipSeconds : kCloseAfterSeconds;
    s.countdown = std::max(0.0f, length - elapsed_);
    // A clip may be left at any time, forfeiting its reward; a card only once its time is up.
    s.closable = shown_->rewarded() || elapsed_ >= kCloseAfterSeconds - kSlack;
    s.watched = watched_;
    s.card = card_;
    return s;
}

bool HouseAdProvider::CloseShown() {
    if (!shown_ || !Showing().closable) return false;
    HouseAd* ad = shown_;
    // Freed before the event, so a handler can already show another advertisement.
    shown_ = nullptr;
    if (ad->events_.closed) ad->events_.closed();
    return true;
}

const HouseAdCard* HouseAdProvider::CurrentCard() const {
    if (cards.empty()) return nullptr;
    // Wraps again in case the list shrank since card_ was chosen: 4 with 3 cards left gives 1.
    return &cards[static_cast<size_t>(card_) % cards.size()];
}
