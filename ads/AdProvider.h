#pragma once
#include <functional>
#include <memory>
#include <string>

#include "ads/Ad.h"
#include "ads/AdEvents.h"
#include "ads/AdShowing.h"

// The advertising service behind AdsManager: it makes interstitials and rewarded advertisements for
// unit ids. Events go to the AdEvents given at creation, on whatever thread the service likes.
class AdProvider {
public:
    virtual ~AdProvider() = default;

    // Done once before any advertisement is made; `done` may be called from any thread.
    virtual void Initialise(std::function<void()> done) = 0;
    virtual std::unique_ptr<Ad> CreateRewarded(const std::string& unitId, AdEvents events) = 0;
    virtual std::unique_ptr<Ad> CreateInterstitial(const std::string& unitId, AdEvents events) = 0;

    // Called once a frame on the main thread with the frame's unscaled time, for services that
    // play their advertisements in the game itself.
    virtual void Tick(float unscaledSeconds) { (void)unscaledSeconds; }
    // What is on screen now.
    virtual AdShowing Showing() const { return {}; }
    // The player closes what is shown; false when nothing is shown or it may not be closed yet.
    virtual bool CloseShown() { return false; }
};
