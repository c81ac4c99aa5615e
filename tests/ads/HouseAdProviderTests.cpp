/*
 * Drives HouseAdProvider by its own Tick(), without a world or a manager, and checks when its
 * advertisements load, show, reward and close. Each test creates an advertisement, calls Load(),
 * ticks once so that it becomes loaded, shows it, and lets Run() pass the time until CloseShown()
 * is tried. The handlers made by Events() write to one shared log, so comparing the log checks the
 * order of the events and that none came twice.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/HouseAdProvider.h"

namespace {

// A house provider with two cards and one rewarded unit; what its advertisements report is logged.
struct HouseAds {
    HouseAds() {
        house.cards = {{"Posto", "a"}, {"Hospital", "b"}};
        // Only the unit "clip" has a reward; "other" is left out on purpose for the case that
        // earns nothing.
        house.rewards["clip"] = {"Gasolina", 20};
    }
    AdEvents Events(const std::string& name) {
        AdEvents e;
        // `name` is captured by value because the handlers outlive this call; they also hold
        // `this`, so the HouseAds must outlive their use.
        e.loaded = [this, name] { log.push_back(name + " loaded"); };
        e.rewarded = [this, name](const std::string& type, double amount) {
            log.push_back(name + " rewarded " + type + " " + std::to_string(static_cast<int>(amount)));
        };
        e.closed = [this, name] { log.push_back(name + " closed"); };
        return e;
    }
    void Run(float seconds) {
        // Time passes in ticks of 0.1 s, rounded to the nearest count: Run(0.5f) makes 5.
        for (int i = 0, n = static_cast<int>(seconds * 10 + 0.5f); i < n; ++i) house.Tick(0.1f);
    }
    HouseAdProvider house;
    std::vector<std::string> log;
};

}  // namespace

TEST(HouseAdProviderTest, anInterstitialLoadsAtTheNextTickAndClosesOnlyAfterItsSeconds) {
    HouseAds h;
    auto ad = h.house.CreateInterstitial("card", h.Events("card"));
    ad->Load();
    EXPECT_FALSE(ad->IsLoaded());
    // A tick of zero length finishes the load without using up any showing time.
    h.house.Tick(0.0f);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    EXPECT_FALSE(ad->IsLoaded()) << "a shown advertisement is used up";
    AdShowing s = h.house.Showing();
    EXPECT_TRUE(s.showing);
    EXPECT_EQ(s.kind, "interstitial");
    EXPECT_FLOAT_EQ(s.countdown, HouseAdProvider::kCloseAfterSeconds);
    h.Run(HouseAdProvider::kCloseAfterSeconds - 0.5f);
    // Half a second is left, so the close is refused and the card stays up. Five more ticks bring
    // the countdown to its end.
    EXPECT_FALSE(h.house.CloseShown());
    EXPECT_TRUE(h.house.Showing().showing);
    h.Run(0.5f);
    EXPECT_TRUE(h.house.CloseShown());
    EXPECT_FALSE(h.house.Showing().showing);
    EXPECT_EQ(h.log, (std::vector<std::string>{"card loaded", "card closed"}));
}

TEST(HouseAdProviderTest, interstitialsShowTheCardsInTurn) {
    HouseAds h;
    std::vector<std::string> titles;
    // The turn is kept by the provider, not the advertisement: each pass makes a new one, and with
    // two cards the third pass is back at the first.
    for (int i = 0; i < 3; ++i) {
        auto ad = h.house.CreateInterstitial("card", h.Events("card"));
        ad->Load();
        h.house.Tick(0.0f);
        ad->Show();
        titles.push_back(h.house.CurrentCard()->title);
        h.Run(HouseAdProvider::kCloseAfterSeconds);
        ASSERT_TRUE(h.house.CloseShown());
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Posto", "Hospital", "Posto"}));
}

TEST(HouseAdProviderTest, aClipRewardsOnlyWhenWatchedToItsEnd) {
    struct Case {
        const char* name;
        std::string unit;
        float watch;
        std::vector<std::string> want;
    } cases[] = {
        {"left early", "clip", HouseAdProvider::kClipSeconds - 0.2f, {"clip loaded", "clip closed"}},
        {"watched",
         "clip",
         HouseAdProvider::kClipSeconds,
         {"clip loaded", "clip rewarded Gasolina 20", "clip closed"}},
        {"watched, no reward set up",
         "other",
         HouseAdProvider::kClipSeconds + 1,
         {"clip loaded", "clip closed"}},
    };
    // Each case gets its own provider and log. The log lines begin with "clip" even for the unit
    // "other", since that name comes from Events(), not from the unit.
    for (const Case& c : cases) {
        HouseAds h;
        auto ad = h.house.CreateRewarded(c.unit, h.Events("clip"));
        ad->Load();
        h.house.Tick(0.0f);
        ad->Show();
        EXPECT_TRUE(h.house.Showing().closable) << c.name << ": a clip may be left at any time";
        // The early case stops two ticks short of the end and closes without a reward.
        h.Run(c.watch);
        EXPECT_TRUE(h.house.CloseShown()) << c.name;
        EXPECT_EQ(h.log, c.want) << c.name;
    }
}

TEST(HouseAdProviderTest, aSecondAdvertisementWaitsLoadedWhileAnotherCoversTheScreen) {
    HouseAds h;
    auto clip = h.house.CreateRewarded("clip", h.Events("clip"));
    auto card = h.house.CreateInterstitial("card", h.Events("card"));
    clip->Load();
    card->Load();
    h.house.Tick(0.0f);
    clip->Show();
    // The clip already has the screen, so this call changes nothing: the card isn't used up and
    // can be shown later.
    card->Show();
    EXPECT_TRUE(card->IsLoaded());
    EXPECT_EQ(h.house.Showing().kind, "rewarded");
}

TEST(HouseAdProviderTest, advertisementsAndTheirProviderMayGoInEitherOrder) {
    // The provider dies when the lambda returns, while the advertisement still waits for the tick
    // that would load it.
    auto card = [] {
        HouseAds h;
        auto ad = h.house.CreateInterstitial("card", {});
        ad->Load();
        return ad;
    }();
    card->Load();  // its provider is gone: nothing happens
    card->Show();
    EXPECT_FALSE(card->IsLoaded());

    HouseAds h;
    {
        auto shown = h.house.CreateRewarded("clip", h.Events("clip"));
        shown->Load();
        h.house.Tick(0.0f);
        shown->Show();
    }
    EXPECT_FALSE(h.house.Showing().showing) << "a destroyed advertisement leaves the screen";
    // The provider must have let go of the destroyed advertisement, or this tick would reach into
    // freed memory.
    h.house.Tick(1.0f);
}
