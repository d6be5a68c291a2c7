// MediationInitialization: start-up of the mediation network (after the ad network has
// started) with the consent flag and the app key, its app pause reports, and its one
// banner, which stays hidden after its first load until the orchestrator asks for it.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "services/mediation/MediationTypes.h"

namespace services {
class MediationNetwork;
}

class MediationInitialization : public engine::Component {
public:
    using BannerEdge = services::MediationBannerPosition;

    // The last one created takes it.
    static inline engine::Ref<MediationInitialization> Instance;

    std::string appKey;                     // the mediation app key (a setting)
    BannerEdge position = BannerEdge::Top;  // edge of the mediation banner
    bool ShowBannerOnStart = false;         // the first banner load has been seen
    bool isShowing = false;                 // the game wants the banner on screen

    void Awake() override { Instance = this; }
    void Start() override;
    void OnApplicationPause(bool paused) override;

    void InitializeMedaition();
    void LoadBanner();
    void ShowBanner();
    void HideBanner();
    void DestoyBanner();
    bool bannerShowing() const { return isShowing; }
    bool started() const { return started_; }

    void BannerAdLoadedEvent(const services::MediationAdInfo& info);
    void BannerAdLoadFailedEvent(const services::MediationError& error);
    void BannerAdClickedEvent(const services::MediationAdInfo& info);
    void BannerAdScreenPresentedEvent(const services::MediationAdInfo& info);
    void BannerAdScreenDismissedEvent(const services::MediationAdInfo& info);
    void BannerAdLeftApplicationEvent(const services::MediationAdInfo& info);

    static services::MediationNetwork& Sdk();
    // The consent the SDK is told: what the consent service says (given when consent is
    // not required, or obtained and not declined on the form), never for family ads.
    static bool ConsentGiven();

private:
    static bool UseMediationBanner();
    bool started_ = false;
};
