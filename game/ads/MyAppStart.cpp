/*
 * Configures the mediation SDK, attaches log-only listeners for the older banner events and starts
 * the SDK with appKey. Start does all of it in one pass, so appKey has to be set before then.
 * Afterwards OnApplicationPause passes each pause and resume on to the SDK.
 */
#include "game/ads/MyAppStart.h"

#include <exception>

#include "engine/util/Log.h"
#include "game/ads/AdmobAdsManager.h"
#include "game/ads/AdmobBase.h"
#include "game/ads/MediationInitialization.h"
#include "services/mediation/MediationNetwork.h"

namespace {
constexpr const char* kEngineVersion = "Ridgeline engine 1";
}  // namespace

void MyAppStart::Start() {
    // Either check failing leaves the SDK unstarted from here.
    if (!AdmobBase::IsValidSDK() || !AdmobAdsManager::IsDeviceValid()) return;
    services::MediationNetwork& sdk = MediationInitialization::Sdk();
    sdk.SetClientSideCallbacks(true);
    engine::Log::Debug("MyAppStart: advertiser id {}", sdk.AdvertiserId());
    engine::Log::Debug("MyAppStart: engine {}", kEngineVersion);
    sdk.ValidateIntegration();
    sdk.OnLegacyBannerLoaded.AddListener(this, [] { engine::Log::Debug("Banner loaded"); });
    sdk.OnLegacyBannerLoadFailed.AddListener(this, [](const services::MediationError& e) {
        engine::Log::Debug("Banner failed to load: {} {}", e.code, e.description);
    });
    sdk.OnLegacyBannerClicked.AddListener(this, [] { engine::Log::Debug("Banner clicked"); });
    sdk.OnLegacyBannerScreenPresented.AddListener(
        this, [] { engine::Log::Debug("Banner screen presented"); });
    sdk.OnLegacyBannerScreenDismissed.AddListener(
        this, [] { engine::Log::Debug("Banner screen dismissed"); });
    sdk.OnLegacyBannerLeftApplication.AddListener(
        this, [] { engine::Log::Debug("Banner left the application"); });
    // Comes last so that the callback mode and the banner listeners are in place before the SDK
    // can raise its first event.
    sdk.Init(appKey);
}

void MyAppStart::OnApplicationPause(bool paused) {
    if (!AdmobAdsManager::IsDeviceValid()) return;
    try {
        // An exception from the SDK ends as a debug line instead of disturbing the engine's pause
        // handling.
        MediationInitialization::Sdk().OnApplicationPause(paused);
    } catch (const std::exception& e) {
        engine::Log::Debug("MyAppStart: the pause report failed: {}", e.what());
    }
}
