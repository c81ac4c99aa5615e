#include "ads/AdsManager.h"

// The provider behind these calls is being built; until then nothing is shown.
void AdsManager::ShowInterstitial() {}
void AdsManager::CasinoShowRewards() {}
void AdsManager::ExtraCoinsShowRewards() {}
void AdsManager::GasolinaShowRewards() {}
