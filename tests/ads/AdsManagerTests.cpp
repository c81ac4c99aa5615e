/*
 * Checks how AdsManager turns the events of an advertising service into rewards and reloads. The
 * fixture puts the manager over a scripted service: a test takes a unit's newest advertisement
 * from `record`, sets `loaded` or raises an event by hand, runs Frame() and then reads the wallet,
 * phone, motorcycle or log. Events wait for the next frame, so checks on both sides of Frame()
 * tell a queued event from an applied one. The last test uses HouseAdProvider instead and follows
 * the world's clock as it stops and restarts around a clip.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdUnits.h"
#include "ads/AdsManager.h"
#include "ads/HouseAdProvider.h"
#include "bike/BikeController.h"
#include "economy/CoinSystem_Save.h"
#include "engine/loop/World.h"
#include "engine/platform/FileLayer.h"
#include "engine/platform/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "jobs/CelularBehaviour.h"
#include "save/CloudVariables.h"
#include "tests/ads/ScriptedAdProvider.h"

using namespace engine;

namespace {

// The wallet with its record, the phone, a motorcycle (its dynamics switched off) and the ads
// manager over a scripted service, on their own objects so the ads can go alone.
class AdsManagerTest : public ::testing::Test {
protected:
    // `dir` must stay declared before `settings`, whose path is built from it. `settings` in turn
    // comes before `world`: members go in reverse order, so the manager is destroyed while the
    // settings it points to still exist.
    AdsManagerTest()
        : dir(std::filesystem::temp_directory_path() /
              ("ads-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          settings(dir / SettingsStore::kFileName) {
        // The sink writes to `log` through `this`, so the destructor puts the previous one back
        // before any member goes.
        previousSink = Log::SetSink([this](std::string_view line) { log.emplace_back(line); });
        world.BuildScene("game", [this](Scene& s) {
            Object* sys = s.CreateObject("Sistemas");
            cv = sys->AddComponent<Save::CloudVariables>();
            wallet = sys->AddComponent<CoinSystem_Save>();
            wallet->save = [] { return true; };
            phone = sys->AddComponent<CelularBehaviour>();
            bike = s.CreateObject("Moto")->AddComponent<BikeController>();
            bike->SetEnabled(false);
            adsObject = s.CreateObject("Publicidade");
            ads = adsObject->AddComponent<AdsManager>();
            ads->settings = &settings;
            ads->provider = std::make_unique<ScriptedAdProvider>(record);
        });
        // After this frame the manager has made its four advertisements and asked each to load.
        // None is loaded yet, because the scripted Load() only counts; a test sets `loaded`
        // itself.
        world.Frame(0.02f);
    }
    ~AdsManagerTest() override {
        Log::SetSink(previousSink);
        // With an error code, a folder that can't be removed doesn't throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    Save::DadosPlayer& player() { return cv->dadosSaves.dadosPlayer; }
    // A reload makes a new entry, so comparing this with a pointer kept from before shows whether
    // the advertisement was replaced.
    std::shared_ptr<ScriptedAds::Made> Last(const std::string& unit) { return record->Last(unit); }
    void Frame() { world.Frame(0.02f); }

    std::filesystem::path dir;
    SettingsStore settings;
    Log::Sink previousSink;
    std::vector<std::string> log;
    std::shared_ptr<ScriptedAds> record = std::make_shared<ScriptedAds>();
    World world;
    Save::CloudVariables* cv = nullptr;
    CoinSystem_Save* wallet = nullptr;
    CelularBehaviour* phone = nullptr;
    BikeController* bike = nullptr;
    Object* adsObject = nullptr;
    AdsManager* ads = nullptr;
    const AdUnits units;
};

}  // namespace

TEST_F(AdsManagerTest, startInitialisesOnceThenLoadsTheThreeRewardedInOrderAndTheInterstitial) {
    EXPECT_EQ(record->initialised, 1);
    ASSERT_EQ(record->made.size(), 4u);
    const std::string order[] = {units.casino, units.extraCoins, units.gasolina, units.interstitial};
    // `made` keeps the order of creation: indexes 0 to 2 are the rewarded ones, index 3 the
    // interstitial.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(record->made[i]->unitId, order[i]);
        EXPECT_EQ(record->made[i]->rewarded, i < 3);
        EXPECT_EQ(record->made[i]->loads, 1);
    }
    EXPECT_EQ(ads->casinoRewardedAd.get() != nullptr && ads->interstitial.get() != nullptr, true);
}

TEST(AdUnitsTest, unitIdsComeFromTheSettingsAndEmptyOrMissingKeysKeepTheDefaults) {
    const auto file = std::filesystem::temp_directory_path() / "ads-units-settings.json";
    std::filesystem::remove(file);
    {
        // The block ends the writing store before the second one opens the same file, so the
        // values checked below have been through the file.
        SettingsStore store(file);
        store.SetString(AdUnits::kCasinoKey, "pub-casino-7");
        store.SetString(AdUnits::kGasolinaKey, "");
        store.SetInt(AdUnits::kInterstitialKey, 5);  // the wrong kind of value reads as absent
    }
    SettingsStore store(file);
    const AdUnits u = AdUnits::FromSettings(store);
    const AdUnits defaults;
    EXPECT_EQ(u.casino, "pub-casino-7");
    EXPECT_EQ(u.gasolina, defaults.gasolina);
    EXPECT_EQ(u.interstitial, defaults.interstitial);
    EXPECT_EQ(u.extraCoins, defaults.extraCoins);
    std::filesystem::remove(file);
}

// The type text picks the reward, not the placement: all cases go through the extra coins
// advertisement. The 500 sent doesn't set the credits or the fuel, which end at 3 and 20. For
// VombroCoin, 250 goes to the loan (300 to 50) and 250 to the money (100 to 350). The match is
// case-sensitive, as `vombrocoin` grants nothing.
TEST_F(AdsManagerTest, eachRewardTypeGrantsItsRewardOnTheNextFrameAndOtherTextsNothing) {
    struct Case {
        const char* type;
        float money, loan, credits, fuel;  // after a start of 100 money, 300 loan, 7 credits, 35 fuel
    } cases[] = {
        {"VombroCoin", 350, 50, 7, 35},  // 500 as income: half repays the loan
        {"Fichas", 100, 300, 3, 35},     // set to 3, even from more
        {"Gasolina", 100, 300, 7, 20},   // set to 20, even from more
        {"vombrocoin", 100, 300, 7, 35}, {"Moedas", 100, 300, 7, 35}, {"", 100, 300, 7, 35},
    };
    for (const Case& c : cases) {
        // The previous case's reward is still in place, so all four values are set again.
        player().VombroCoin = 100;
        player().Emprestimo = 300;
        phone->creditos = 7;
        bike->gasolina = 35;
        Last(units.extraCoins)->events.rewarded(c.type, 500);
        // Events are taken to the main thread: nothing changes inside the service's call.
        EXPECT_FLOAT_EQ(player().VombroCoin, 100) << c.type;
        Frame();
        EXPECT_FLOAT_EQ(player().VombroCoin, c.money) << c.type;
        EXPECT_FLOAT_EQ(player().Emprestimo, c.loan) << c.type;
        EXPECT_EQ(phone->creditos, c.credits) << c.type;
        EXPECT_FLOAT_EQ(bike->gasolina, c.fuel) << c.type;
    }
    // The log gives the amount as the service sent it, 500, although the fuel was set to 20.
    EXPECT_NE(std::find(log.begin(), log.end(), "HandleRewardedAdRewarded event received for 500 Gasolina"),
              log.end());
}

TEST_F(AdsManagerTest, aPlacementNotLoadedShowsNothingAndStartsAFreshLoad) {
    struct Placement {
        const char* name;
        std::function<void(AdsManager&)> show;
        std::string unit;
    } cases[] = {{"casino", [](AdsManager& a) { a.CasinoShowRewards(); }, units.casino},
                 {"extra", [](AdsManager& a) { a.ExtraCoinsShowRewards(); }, units.extraCoins},
                 {"fuel", [](AdsManager& a) { a.GasolinaShowRewards(); }, units.gasolina},
                 {"interstitial", [](AdsManager& a) { a.ShowInterstitial(); }, units.interstitial}};
    for (const Placement& c : cases) {
        auto first = Last(c.unit);
        c.show(*ads);
        EXPECT_EQ(first->shows, 0) << c.name;
        auto second = Last(c.unit);
        ASSERT_NE(second, first) << c.name << ": a new advertisement replaces the unloaded one";
        EXPECT_EQ(second->loads, 1) << c.name;

        // The test plays the service here: the load asked for has now finished.
        second->loaded = true;
        c.show(*ads);
        EXPECT_EQ(second->shows, 1) << c.name;
        // Show() has already cleared `loaded`, yet the advertisement stays: its replacement comes
        // with the closed event, which isn't raised here.
        EXPECT_EQ(Last(c.unit), second) << c.name << ": a loaded one is shown, not replaced";
    }
}

TEST_F(AdsManagerTest, closingARewardedReloadsOnlyThePlacementsNoLongerLoaded) {
    for (const auto& m : record->made) m->loaded = true;
    auto casino = Last(units.casino), extra = Last(units.extraCoins), fuel = Last(units.gasolina);
    // Showing uses up only this advertisement; the casino and fuel ones stay loaded and must
    // survive the close. The scripted Show() raises no events, so the test raises `closed` itself.
    ads->ExtraCoinsShowRewards();
    extra->events.closed();
    Frame();
    EXPECT_EQ(Last(units.casino), casino);
    EXPECT_EQ(Last(units.gasolina), fuel);
    ASSERT_NE(Last(units.extraCoins), extra);
    EXPECT_EQ(Last(units.extraCoins)->loads, 1);
    EXPECT_NE(std::find(log.begin(), log.end(), "HandleRewardedAdClosed event received"), log.end());

    // A closed interstitial requests the next one.
    auto card = Last(units.interstitial);
    card->loaded = true;
    ads->ShowInterstitial();
    card->events.closed();
    Frame();
    ASSERT_NE(Last(units.interstitial), card);
    EXPECT_EQ(Last(units.interstitial)->loads, 1);
}

TEST_F(AdsManagerTest, eventsFromOtherThreadsAreAllAppliedOnTheMainThreadAndOnlyThere) {
    player().VombroCoin = 0;
    // With a loan, part of each reward would go to repay it. At zero the whole sum reaches the
    // money: 4 threads x 25 events x 500 = 50000.
    player().Emprestimo = 0;
    const AdEvents events = Last(units.extraCoins)->events;
    constexpr int kThreads = 4, kEach = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&events] {
            for (int i = 0; i < kEach; ++i) events.rewarded("VombroCoin", 500);
        });
    for (auto& t : threads) t.join();
    // The threads have ended and all 100 events were raised, but no frame has run, so none may
    // have touched the wallet.
    EXPECT_FLOAT_EQ(player().VombroCoin, 0);
    Frame();
    EXPECT_FLOAT_EQ(player().VombroCoin, kThreads * kEach * AdsManager::kMoneyReward);
    // A second frame would pay again if applied events stayed in the queue.
    Frame();
    EXPECT_FLOAT_EQ(player().VombroCoin, kThreads * kEach * AdsManager::kMoneyReward) << "each runs once";
}

TEST_F(AdsManagerTest, eventsArrivingAfterTheAdsManagerIsGoneAreDropped) {
    // These copies of the handlers outlive the manager, as a service's own copies can, so calling
    // them must not depend on the manager still being there.
    const AdEvents extra = Last(units.extraCoins)->events;
    const AdEvents card = Last(units.interstitial)->events;
    player().VombroCoin = 100;
    player().Emprestimo = 0;
    world.Destroy(adsObject);
    Frame();
    ASSERT_EQ(AdsManager::Instance, nullptr);
    // The count is taken after the manager has gone, so any growth could come only from the late
    // closed events.
    const size_t made = record->made.size();
    std::thread late([&] {
        extra.rewarded("VombroCoin", 500);
        extra.closed();
        card.closed();
        extra.loaded();
    });
    late.join();
    // This frame gives a late event its chance to run; without it the checks would pass even if
    // the event had been queued.
    Frame();
    EXPECT_FLOAT_EQ(player().VombroCoin, 100);
    EXPECT_EQ(record->made.size(), made) << "nothing reloads for a manager that is gone";

    // The whole scene replaced: the old service's events still land nowhere.
    world.BuildScene("other", [](Scene& s) { s.CreateObject("Vazio"); });
    Frame();
    // The wallet and motorcycle belonged to the replaced scene, so no value is read back: the call
    // and the frame after it only have to run through.
    std::thread later([&] { extra.rewarded("Gasolina", 20); });
    later.join();
    Frame();
}

TEST(AdsManagerHouseTest, theGameStandsStillUnderAClipWhoseRewardComesOnlyAtItsEnd) {
    const auto file = std::filesystem::temp_directory_path() / "ads-house-settings.json";
    SettingsStore settings(file, FileLayer::System(), SettingsStore::Access::ReadOnly);
    World world;
    Save::CloudVariables* cv = nullptr;
    AdsManager* ads = nullptr;
    Object* adsObject = nullptr;
    world.BuildScene("game", [&](Scene& s) {
        Object* sys = s.CreateObject("Sistemas");
        cv = sys->AddComponent<Save::CloudVariables>();
        sys->AddComponent<CoinSystem_Save>()->save = [] { return true; };
        adsObject = s.CreateObject("Publicidade");
        ads = adsObject->AddComponent<AdsManager>();
        ads->settings = &settings;
        ads->provider = HouseAdProvider::ForUnits(AdUnits());
    });
    const float frame = 1.0f / 60.0f;
    auto run = [&](float seconds) {
        // Adding 0.5 rounds to the nearest frame: 0.1 s is 6 frames even if the division gives
        // slightly less than 6.
        for (int i = 0, n = static_cast<int>(seconds / frame + 0.5f); i < n; ++i) world.Frame(frame);
    };
    // A house advertisement loads at a tick after Load(), so it needs some frames before it can be
    // shown.
    run(0.1f);
    cv->dadosSaves.dadosPlayer.VombroCoin = 0;
    ads->ExtraCoinsShowRewards();
    run(0.1f);
    ASSERT_TRUE(ads->Showing().showing);
    EXPECT_FLOAT_EQ(world.time.timeScale(), 0.0f);
    const float gameTime = world.time.time();
    // The clip advances although the time scale is 0, so it can't run on game time. Counting the
    // 0.1 s above, about 0.4 s of it is left after this run, and the 0.6 s below passes its end.
    run(HouseAdProvider::kClipSeconds - 0.5f);
    EXPECT_FLOAT_EQ(world.time.time(), gameTime) << "the game stands still under the clip";
    EXPECT_FLOAT_EQ(cv->dadosSaves.dadosPlayer.VombroCoin, 0);
    run(0.6f);
    EXPECT_FLOAT_EQ(cv->dadosSaves.dadosPlayer.VombroCoin, 500);
    // The reward doesn't end the showing; the game stays stopped until the advertisement is
    // closed.
    ASSERT_TRUE(ads->CloseAd());
    run(0.1f);
    EXPECT_FLOAT_EQ(world.time.timeScale(), 1.0f);
    EXPECT_GT(world.time.time(), gameTime);

    // Gone while showing, it gives the game its time back.
    run(0.1f);
    // The frames since the close let the placement load its next clip. Without them this call
    // would find nothing loaded and show nothing.
    ads->ExtraCoinsShowRewards();
    run(0.1f);
    ASSERT_FLOAT_EQ(world.time.timeScale(), 0.0f);
    // Nobody calls CloseAd() here, so the manager has to restore the time scale as it goes, or the
    // world would stay stopped at 0.
    world.Destroy(adsObject);
    run(0.1f);
    EXPECT_FLOAT_EQ(world.time.timeScale(), 1.0f);
}
