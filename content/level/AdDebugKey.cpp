/*
 * Polls for the key each frame and carries a forced ad request through to showing or giving up; a
 * negative waitingSince_ means that no request is pending.
 */
#include "content/level/AdDebugKey.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/util/Log.h"
#include "game/ads/AdmobAdsManager.h"

namespace content {

void AdDebugKey::Update() {
    AdmobAdsManager* ads = AdmobAdsManager::Instance.Get();
    if (!ads) return;
    const double now = engine::Time::realtimeSinceStartup();
    if (engine::Input::GetKeyDown(kKey)) {
        engine::Log::Debug("Debug key: forcing a test interstitial");
        AdmobAdsManager::AdPlacement = "DebugKey";
        // A press while already waiting restarts the patience. With an ad loaded, the check
        // further down shows it in this same frame.
        waitingSince_ = now;
        if (!ads->HasInterstitialAvailable()) ads->RequestInterstitialHigh();
    }
    if (waitingSince_ < 0.0) return;
    if (ads->HasInterstitialAvailable()) {
        waitingSince_ = -1.0;
        ads->ShowInterstitial();
    } else if (now - waitingSince_ > patience) {
        waitingSince_ = -1.0;
        engine::Log::Debug("Debug key: no interstitial came within {} s", patience);
    }
}

}  // namespace content
