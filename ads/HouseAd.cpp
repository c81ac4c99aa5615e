/*
 * Requests are forwarded to the provider, which sets loaded_ at its next tick.
 */
#include "ads/HouseAd.h"

#include "ads/HouseAdProvider.h"

HouseAd::HouseAd(HouseAdProvider& provider, std::string unitId, bool rewarded, AdEvents events)
    : provider_(&provider), unitId_(std::move(unitId)), rewarded_(rewarded), events_(std::move(events)) {
    provider.Adopt(this);
}

HouseAd::~HouseAd() {
    if (provider_) provider_->Forget(this);
}

void HouseAd::Load() {
    if (provider_ && !loaded_) provider_->Queue(this);
}

void HouseAd::Show() {
    if (!loaded_ || !provider_) return;
    // If another advertisement is on screen, this one stays loaded and can be shown later.
    if (provider_->Present(this)) loaded_ = false;
}
