#pragma once

#include "engine/scene/Component.h"

// Full-screen interstitials at the game's natural breaks and three optional rewarded videos.
class AdsManager : public engine::SingleInstance<AdsManager> {
public:
    // Jobs finished since the last job-triggered interstitial; not saved.
    int QuantidadeDeEntregas = 0;

    void ShowInterstitial();
    void CasinoShowRewards();
    void ExtraCoinsShowRewards();
    void GasolinaShowRewards();
};
