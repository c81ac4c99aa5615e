#pragma once
#include <map>
#include <string>
#include <vector>

#include "ads/AdProvider.h"
#include "ads/HouseAdCard.h"

class HouseAd;
struct AdUnits;

// The game's own advertising: no network and no tracking. Interstitials are full-screen cards
// (the city's places, tips, the game's pages) that may be closed after a few seconds; a rewarded
// "video" is a clip played in the game with a countdown, whose reward is raised only when it has
// played to its end. Loads complete on the next tick; everything runs on the main thread.
class HouseAdProvider : public AdProvider {
public:
    static constexpr float kCloseAfterSeconds = 5.0f;  // an interstitial card stays this long
    static constexpr float kClipSeconds = 15.0f;       // a rewarded clip's length

    struct Reward {
        std::string type;
        double amount = 0.0;
    };

    // The cards shown in turn; an empty list still shows a card (with no text).
    std::vector<HouseAdCard> cards;
    // The reward of each rewarded unit id; a unit not listed rewards nothing.
    std::map<std::string, Reward> rewards;

    HouseAdProvider() = default;
    // The house placements' rewards for these unit ids: the casino's chips, 500 of money, a tank of
    // 20; no cards yet.
    static std::unique_ptr<HouseAdProvider> ForUnits(const AdUnits& units);
    ~HouseAdProvider() override;
    HouseAdProvider(const HouseAdProvider&) = delete;
    HouseAdProvider& operator=(const HouseAdProvider&) = delete;

    void Initialise(std::function<void()> done) override;
    std::unique_ptr<Ad> CreateRewarded(const std::string& unitId, AdEvents events) override;
    std::unique_ptr<Ad> CreateInterstitial(const std::string& unitId, AdEvents events) override;
    void Tick(float unscaledSeconds) override;
    AdShowing Showing() const override;
    bool CloseShown() override;

    // The card that is or was shown last, for the screen.
    const HouseAdCard* CurrentCard() const;

private:
    friend class HouseAd;
    void Adopt(HouseAd* ad);    // a new advertisement of this provider
    void Queue(HouseAd* ad);    // load it at the next tick
    bool Present(HouseAd* ad);  // false when another advertisement covers the screen
    void Forget(HouseAd* ad);

    std::vector<HouseAd*> live_;  // every advertisement made and not yet destroyed
    std::vector<HouseAd*> loading_;
    HouseAd* shown_ = nullptr;
    float elapsed_ = 0.0f;
    bool watched_ = false;
    int card_ = 0;
    int nextCard_ = 0;
};
