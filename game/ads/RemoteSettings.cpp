/*
 * Fetches the remote configuration in a routine and writes its values over the advertising
 * settings of AdsManager and AdmobAdsManager. StartUp goes through service start-up, sign-in and
 * fetch in that order, and gives up on the first failure before the fetch. The response arrives in
 * ApplyRemoteSettings, which first makes sure that there are values to apply and objects to
 * receive them. The mediation banner switch is handled last because it depends on a value written
 * just before.
 */
#include "game/ads/RemoteSettings.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/util/Log.h"
#include "game/ads/AdmobAdsManager.h"
#include "game/ads/AdsManager.h"
#include "game/ads/MediationInitialization.h"

void RemoteSettings::Start() {
    StartRoutine(StartUp());
}

engine::Routine RemoteSettings::StartUp() {
    services::RemoteConfig* service = services::RemoteConfig::Instance();
    if (!service) {
        engine::Log::Error(
            "RemoteSettings: no remote-configuration service; the ads keep their built-in "
            "values (LongLivedServices creates the service)");
        co_return;
    }
    const auto reach = engine::Engine::Current().platform().InternetReachability();
    // Offline, start-up and sign-in are skipped but the fetch is still requested;
    // ApplyRemoteSettings then decides by the response's origin whether there is anything to
    // apply.
    if (reach != engine::NetworkReachability::NotReachable) {
        // The shared pointer keeps the task alive across the frames in which this routine is
        // suspended.
        std::shared_ptr<const services::RemoteTask> init = service->InitializeAsync();
        while (!init->isDone) co_await engine::NextFrame{};
        if (init->failed) {
            // Not retried: the ads run on their built-in values for this run.
            engine::Log::Warn("RemoteSettings: the remote-configuration start-up failed: {}",
                              init->error);
            co_return;
        }
        // A session that is already signed in is reused, so the sign-in runs only when there is
        // none.
        if (!service->IsSignedIn()) {
            std::shared_ptr<const services::RemoteTask> signIn = service->SignInAnonymouslyAsync();
            while (!signIn->isDone) co_await engine::NextFrame{};
            if (signIn->failed) {
                engine::Log::Warn("RemoteSettings: the anonymous sign-in failed: {}",
                                  signIn->error);
                co_return;
            }
        }
    }
    // Subscribed before the fetch is requested, so that even a fetch completing at once finds its
    // listener.
    service->FetchCompleted.AddListener(
        this, [this](const services::RemoteFetchResponse& r) { ApplyRemoteSettings(r); });
    service->FetchConfigs(userAttributes, appAttributes);
}

void RemoteSettings::ApplyRemoteSettings(const services::RemoteFetchResponse& response) {
    // A failed fetch with nothing cached holds no operator values: applying the defaults
    // then would override the scene's values (and could switch review mode off).
    if (response.status == services::RemoteFetchStatus::Failed &&
        response.origin == services::RemoteConfigOrigin::None) {
        engine::Log::Info("RemoteSettings: the fetch failed and nothing is cached ({}); the "
                          "ads keep their values",
                          response.error);
        return;
    }
    services::RemoteConfig* service = services::RemoteConfig::Instance();
    AdsManager* ads = AdsManager::Instance.Get();
    AdmobAdsManager* network = AdmobAdsManager::Instance.Get();
    // Checked before the first write, so the settings are applied to both managers or to neither.
    // If several are missing, the log names only the first in this order.
    if (!service || !ads || !network) {
        engine::Log::Error("RemoteSettings: the remote values arrived without {}; they are "
                           "not applied",
                           !service ? "the service"
                           : !ads   ? "the AdsManager"
                                    : "the AdmobAdsManager");
        return;
    }
    // The second argument stands in for a key the configuration lacks, so a response without
    // "AdTimer" sets the threshold to 30 whatever the scene had.
    ads->AdsTimerThreshold = service->GetInt("AdTimer", 30);
    ads->AdmobFirst = service->GetBool("AdmobFirst", false);
    AdsManager::UseInterstitialToUnlock = service->GetBool("UseInterstitialToUnlock", false);
    AdsManager::UseVideoInterstitialToUnlock =
        service->GetBool("UseVideoInterstitialToUnlock", false);
    AdsManager::hideBigBannerBool = service->GetBool("hideBigBannerBool", false);
    AdsManager::IsMediationBottomBanner = service->GetBool("IsMediationBottomBanner", false);
    AdsManager::IdleScreenADThreshold = service->GetInt("IdleScreenADThreshold", 15);
    AdmobAdsManager::Reviewbool = service->GetBool("reviewbool_1", false);

    // The banner switch only ever turns the mediation banner on.
    if (network->UseMediationBanner) return;
    if (!service->GetBool("UseMediationBanner", false)) return;
    network->UseMediationBanner = true;
    MediationInitialization* mediation = MediationInitialization::Instance.Get();
    // Uses the value written a few lines up, so the edge comes from this same response. The
    // position is set before LoadBanner below, and the ad network's banner is removed at the edge
    // the mediation banner takes.
    if (AdsManager::IsMediationBottomBanner) {
        if (mediation) mediation->position = MediationInitialization::BannerEdge::Bottom;
        network->DestoryBannerBottom();
    } else {
        if (mediation) mediation->position = MediationInitialization::BannerEdge::Top;
        network->DestoryBannerTop();
    }
    if (mediation)
        mediation->LoadBanner();
    else
        engine::Log::Error("RemoteSettings: the mediation banner is switched on but there is no "
                           "MediationInitialization to load it");
}
