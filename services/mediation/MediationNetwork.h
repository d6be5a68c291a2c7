// MediationNetwork: the stand-in of the ad-mediation SDK: start-up with the app key and
// consent, one banner, an interstitial loaded on request, a rewarded video it loads by
// itself once started, the demand-only ads per instance id and the impression data.
// Each ad unit behaves as the run's settings say (MediationUnit); every answer is queued
// and delivered on the main loop at the start of a later frame, never inside the call
// that asked. Full-screen ads and the banner appear on the overlay the ad network uses.
//
// Settings ("mediation." ...): "manual" (loads wait for ResolveLoad), "startDelay",
// "countdown", "rewardedCountdown" (seconds of real time), "rewardedRetry" (seconds
// until a failed rewarded load is tried again), "pluginVersion", "units", "defaultUnit".
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Subsystem.h"
#include "services/adnetwork/CallbackQueue.h"
#include "services/mediation/MediationTypes.h"
#include "services/mediation/MediationUnit.h"

namespace engine {
class Engine;
}

namespace services {

class FullScreenAdOverlay;

class MediationNetwork final : public engine::Subsystem {
public:
    explicit MediationNetwork(engine::Engine& engine);
    ~MediationNetwork() override;

    // --- Start-up ---
    // Diagnostics only: writes what is set up (app key, consent, units) to the log.
    void ValidateIntegration();
    void SetConsent(bool consent);
    bool consent() const { return consent_; }
    bool consentSet() const { return consentSet_; }
    // Starts the SDK with the app's key (8 lower-case hex characters). A bad key is
    // refused with one line and the SDK stays unstarted; a second call is ignored.
    void Init(std::string_view appKey);
    bool initialized() const { return initialized_; }
    int initCalls() const { return initCalls_; }
    static bool IsValidAppKey(std::string_view appKey);
    // The game asks for its time to stand still under the SDK's full-screen ads. The
    // shared overlay holds the game's time and sound under every page of either network
    // (FullScreenAdOverlay), so here the wish is only recorded.
    void SetPauseGameWhileShowing(bool pause) { pauseGame_ = pause; }
    bool pauseGameWhileShowing() const { return pauseGame_; }
    void OnApplicationPause(bool paused);
    bool appPaused() const { return appPaused_; }
    std::string PluginVersion() const;
    // The rewards are confirmed on the device rather than by a server of the app's.
    void SetClientSideCallbacks(bool on) { clientSideCallbacks_ = on; }
    bool clientSideCallbacks() const { return clientSideCallbacks_; }
    // A desktop has no advertiser id: the all-zero id of a device that limits tracking.
    std::string AdvertiserId() const { return "00000000-0000-0000-0000-000000000000"; }

    // --- Banner ---
    // A later load replaces the banner (and a load still under way). A loaded banner
    // shows at once unless it was hidden.
    void LoadBanner(const MediationBannerSize& size, MediationBannerPosition position);
    void DisplayBanner();
    void HideBanner();
    void DestroyBanner();
    bool bannerLoaded() const { return banner_.ready; }
    bool bannerVisible() const { return banner_.ready && !bannerHidden_; }
    MediationBannerPosition bannerPosition() const { return bannerPosition_; }
    std::uint64_t bannerStripId() const { return kStripId; }
    // The player taps the banner: clicked, its screen opens and the app is left for the
    // browser; DismissBannerScreen is the return.
    void ClickBanner();
    void DismissBannerScreen();

    // --- Interstitial ---
    void LoadInterstitial();
    bool IsInterstitialReady() const { return interstitial_.ready; }
    void ShowInterstitial(std::string_view placement = {});

    // --- Rewarded video (loaded by the SDK itself once started) ---
    bool IsRewardedVideoAvailable() const { return rewarded_.ready; }
    void ShowRewardedVideo(std::string_view placement = {});

    // --- Demand-only ads, one per instance id; their results come as OnDemandOnly ---
    void LoadDemandOnlyInterstitial(std::string_view instanceId);
    bool IsDemandOnlyInterstitialReady(std::string_view instanceId) const;
    void ShowDemandOnlyInterstitial(std::string_view instanceId);
    void LoadDemandOnlyRewardedVideo(std::string_view instanceId);
    bool IsDemandOnlyRewardedVideoAvailable(std::string_view instanceId) const;
    void ShowDemandOnlyRewardedVideo(std::string_view instanceId);

    // --- Events ---
    engine::Event<const MediationAdInfo&> OnBannerLoaded;
    engine::Event<const MediationError&> OnBannerLoadFailed;
    engine::Event<const MediationAdInfo&> OnBannerClicked;
    engine::Event<const MediationAdInfo&> OnBannerScreenPresented;
    engine::Event<const MediationAdInfo&> OnBannerScreenDismissed;
    engine::Event<const MediationAdInfo&> OnBannerLeftApplication;
    // The older banner events, without ad info; raised beside the ones above.
    engine::Event<> OnLegacyBannerLoaded;
    engine::Event<const MediationError&> OnLegacyBannerLoadFailed;
    engine::Event<> OnLegacyBannerClicked;
    engine::Event<> OnLegacyBannerScreenPresented;
    engine::Event<> OnLegacyBannerScreenDismissed;
    engine::Event<> OnLegacyBannerLeftApplication;

    engine::Event<const MediationAdInfo&> OnInterstitialReady;
    engine::Event<const MediationError&> OnInterstitialLoadFailed;
    engine::Event<const MediationAdInfo&> OnInterstitialOpened;
    engine::Event<const MediationAdInfo&> OnInterstitialShowSucceeded;
    engine::Event<const MediationError&, const MediationAdInfo&> OnInterstitialShowFailed;
    engine::Event<const MediationAdInfo&> OnInterstitialClicked;
    engine::Event<const MediationAdInfo&> OnInterstitialClosed;

    engine::Event<const MediationAdInfo&> OnRewardedVideoAvailable;
    engine::Event<> OnRewardedVideoUnavailable;
    engine::Event<const MediationAdInfo&> OnRewardedVideoOpened;
    engine::Event<const MediationAdInfo&> OnRewardedVideoClosed;
    engine::Event<const MediationPlacement&, const MediationAdInfo&> OnRewardedVideoRewarded;
    engine::Event<const MediationError&, const MediationAdInfo&> OnRewardedVideoShowFailed;
    engine::Event<const MediationPlacement&, const MediationAdInfo&> OnRewardedVideoClicked;

    engine::Event<const MediationDemandOnlyResult&> OnDemandOnly;
    // Every impression of every format; null when the network sent no data with it.
    engine::Event<const MediationAdInfo*> OnImpressionDataReady;

    // --- Manual mode (tests) ---
    struct PendingLoad {
        std::string kind;  // "interstitial", "rewarded_video", "banner", "demand_only"
        std::string instanceId;
        std::function<void(bool filled)> resolve;
    };
    bool manual() const { return manual_; }
    void SetManual(bool manual) { manual_ = manual; }
    const std::vector<PendingLoad>& pendingLoads() const { return pending_; }
    // Answers the oldest pending load of `kind` (fill or the unit's error); false if none.
    bool ResolveLoad(std::string_view kind, bool filled);
    // Loads requested in this run, by kind ("interstitial", "rewarded_video", ...).
    int loadsRequested(std::string_view kind) const;

    void BeginFrame() override;

private:
    // One ad the network holds or is loading.
    struct Slot {
        Slot(std::string unit, std::string instance, bool isRewarded)
            : adUnit(std::move(unit)), instanceId(std::move(instance)), rewarded(isRewarded) {}
        std::string adUnit;  // "interstitial", "rewarded_video", "banner"
        std::string instanceId;
        bool rewarded = false;
        bool loading = false;
        bool ready = false;
        std::uint64_t generation = 0;  // a newer load or a destroy outdates older answers
        MediationAdInfo info;
    };
    // What the overlay's page reports back while a full-screen ad is up.
    struct Page {
        std::function<void()> opened;
        std::function<void(const MediationError&)> failed;
        std::function<void()> earned;
        std::function<void()> clicked;
        std::function<void()> closed;
    };
    static constexpr std::uint64_t kStripId = 1ull << 62;  // clear of the ad network's ids

    void Post(double delaySeconds, std::function<void()> fn);
    // False (and `fn` kept until the start has finished) while the SDK is starting; false
    // (and `fn` dropped) when it was never asked to start.
    bool StartedOrQueued(std::function<void()> fn);
    double Now() const;
    // Starts the load of `slot`; `answered(filled)` runs on a later frame unless outdated.
    void Request(Slot& slot, std::string kind, std::function<void(bool filled)> answered);
    void Present(Slot& slot, std::string_view network, Page page);
    // Hands an impression to the game and to the game analytics service.
    void Impression(const MediationAdInfo& info);
    void LoadRewarded();
    void UpdateBannerStrip();
    Slot& DemandOnly(std::string_view instanceId, bool rewarded);
    const Slot* FindDemandOnly(std::string_view instanceId, bool rewarded) const;
    void LoadDemandOnly(std::string_view instanceId, bool rewarded);
    void ShowDemandOnly(std::string_view instanceId, bool rewarded);

    engine::Engine& engine_;
    FullScreenAdOverlay& overlay_;
    CallbackQueue queue_;
    std::vector<PendingLoad> pending_;
    std::map<std::string, int, std::less<>> loadsRequested_;
    std::mt19937 random_{20261225u};  // its own, so ad fill never shifts the game's dice
    bool manual_ = false;
    bool initialized_ = false;
    bool initializing_ = false;
    int initCalls_ = 0;
    std::vector<std::function<void()>> afterStart_;  // loads asked for while starting
    bool consent_ = false;
    bool consentSet_ = false;
    bool pauseGame_ = false;
    bool appPaused_ = false;
    bool clientSideCallbacks_ = false;

    Slot banner_{"banner", {}, false};
    MediationBannerSize bannerSize_;
    MediationBannerPosition bannerPosition_ = MediationBannerPosition::Bottom;
    bool bannerHidden_ = false;
    bool bannerImpressionDone_ = false;  // the current load's first display was reported
    bool bannerImpressionDue_ = false;   // ... or is about to be
    Slot interstitial_{"interstitial", {}, false};
    Slot rewarded_{"rewarded_video", {}, true};
    std::deque<Slot> demandOnly_;  // a deque: answers hold references to its slots
};

}  // namespace services
