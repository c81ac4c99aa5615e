#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ads/AdProvider.h"

// An advertising service the test drives by hand: it records every advertisement made and lets
// the test raise each one's events, from any thread, even after the ads manager is gone (the
// record outlives the provider).
struct ScriptedAds {
    struct Made {
        std::string unitId;
        bool rewarded = false;
        AdEvents events;
        int loads = 0;
        int shows = 0;
        bool loaded = false;
    };
    std::vector<std::shared_ptr<Made>> made;
    int initialised = 0;

    // The last advertisement made for a unit; null when none.
    std::shared_ptr<Made> Last(const std::string& unitId) const {
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            if ((*it)->unitId == unitId) return *it;
        return nullptr;
    }
    int CountFor(const std::string& unitId) const {
        int n = 0;
        for (const auto& m : made) n += m->unitId == unitId;
        return n;
    }
};

class ScriptedAd : public Ad {
public:
    explicit ScriptedAd(std::shared_ptr<ScriptedAds::Made> m) : m_(std::move(m)) {}
    void Load() override { ++m_->loads; }
    bool IsLoaded() const override { return m_->loaded; }
    void Show() override {
        ++m_->shows;
        m_->loaded = false;
    }

private:
    std::shared_ptr<ScriptedAds::Made> m_;
};

class ScriptedAdProvider : public AdProvider {
public:
    explicit ScriptedAdProvider(std::shared_ptr<ScriptedAds> record) : record_(std::move(record)) {}
    void Initialise(std::function<void()> done) override {
        ++record_->initialised;
        if (done) done();
    }
    std::unique_ptr<Ad> CreateRewarded(const std::string& unitId, AdEvents events) override {
        return Make(unitId, true, std::move(events));
    }
    std::unique_ptr<Ad> CreateInterstitial(const std::string& unitId, AdEvents events) override {
        return Make(unitId, false, std::move(events));
    }

private:
    std::unique_ptr<Ad> Make(const std::string& unitId, bool rewarded, AdEvents events) {
        auto m = std::make_shared<ScriptedAds::Made>();
        m->unitId = unitId;
        m->rewarded = rewarded;
        m->events = std::move(events);
        record_->made.push_back(m);
        return std::make_unique<ScriptedAd>(m);
    }
    std::shared_ptr<ScriptedAds> record_;
};
