#include "game/ads/MediationInterstitial.h"

#include "engine/util/Log.h"

void MediationInterstitial::ShowAd() {
    engine::Log::Debug("MediationInterstitial: ShowAd (the mediation network is not wired yet)");
}
