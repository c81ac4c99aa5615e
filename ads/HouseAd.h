/*
 * An advertisement and its provider point at each other, and each destructor breaks the link, so
 * either may go first.
 */
#pragma once
#include <string>

#include "ads/Ad.h"
#include "ads/AdEvents.h"

class HouseAdProvider;

// One advertisement of the house provider: a card or, when rewarded, a clip.
class HouseAd : public Ad {
public:
    HouseAd(HouseAdProvider& provider, std::string unitId, bool rewarded, AdEvents events);
    ~HouseAd() override;
    // The provider keeps this object's address, and a copy would not be registered with it.
    HouseAd(const HouseAd&) = delete;
    HouseAd& operator=(const HouseAd&) = delete;

    void Load() override;
    bool IsLoaded() const override { return loaded_; }
    void Show() override;

    bool rewarded() const { return rewarded_; }
    const std::string& unitId() const { return unitId_; }

private:
    friend class HouseAdProvider;
    // Null once the provider is gone; Load and Show then do nothing.
    HouseAdProvider* provider_;
    std::string unitId_;
    bool rewarded_;
    AdEvents events_;
    bool loaded_ = false;
};
