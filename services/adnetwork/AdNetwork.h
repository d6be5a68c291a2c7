// AdNetwork: the stand-in of the ad network SDK: start-up, interstitial, rewarded and
// app-open loads by unit id, banner views. Each unit behaves as the run's settings say
// (UnitBehaviour); every answer is queued and delivered on the main loop at the start
// of a later frame, so nothing waits and no answer arrives inside the call that asked.
//
// Settings ("adNetwork." ...): "manual" (loads wait for ResolveLoad), "startDelay",
// "countdown", "rewardedCountdown" (seconds of real time), "autoClick" (the overlay
// closes its own ads, for runs without a player), "units", "defaultUnit".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Subsystem.h"
#include "services/adnetwork/AdTypes.h"
#include "services/adnetwork/CallbackQueue.h"
#include "services/adnetwork/UnitBehaviour.h"

namespace engine {
class Engine;
}

namespace services {

class BannerView;
class FullScreenAd;
class FullScreenAdOverlay;

class AdNetwork final : public engine::Subsystem {
public:
    // The load's answer: the ad, or an error; a misbehaving network may send neither.
    using LoadCallback =
        std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error)>;

    explicit AdNetwork(engine::Engine& engine);
    ~AdNetwork() override;

    // --- Start-up ---
    // Starts the SDK; `onComplete` runs once it has. A second call answers at once (next frame).
    void Initialize(std::function<void()> onComplete);
    bool initialized() const { return initialized_; }
    // Whether the app is paused while a full-screen ad shows (a mobile platform's rule;
    // kept so a caller can ask for it, it changes nothing on a desktop).
    void SetAppPauseOnBackground(bool pause) { pauseOnBackground_ = pause; }
    bool appPauseOnBackground() const { return pauseOnBackground_; }

    // --- Full-screen ads ---
    void LoadInterstitial(std::string_view unitId, const AdRequest& request, LoadCallback done);
    void LoadRewarded(std::string_view unitId, const AdRequest& request, LoadCallback done);
    void LoadAppOpen(std::string_view unitId, ScreenOrientation orientation,
                     const AdRequest& request, LoadCallback done);
    // The orientation the latest app-open ad was asked for.
    ScreenOrientation appOpenOrientation() const { return appOpenOrientation_; }

    // --- Banners ---
    std::shared_ptr<BannerView> CreateBannerView(std::string_view unitId, const AdSize& size,
                                                 AdPosition position);

    // --- Manual mode (tests) ---
    struct PendingLoad {
        std::string unitId;
        std::string kind;  // "interstitial", "rewarded", "app-open", "banner"
        std::function<void(bool filled)> resolve;
    };
    bool manual() const { return manual_; }
    void SetManual(bool manual) { manual_ = manual; }
    const std::vector<PendingLoad>& pendingLoads() const { return pending_; }
    // Answers the oldest pending load of `unitId` (fill or the unit's error); false if none.
    bool ResolveLoad(std::string_view unitId, bool filled);

    // The latest requests (unit id and request), oldest first; at most the last 64.
    struct RequestRecord {
        std::string unitId;
        AdRequest request;
    };
    const std::vector<RequestRecord>& requests() const { return requests_; }

    // --- For the ads and views ---
    void Post(double delaySeconds, std::function<void()> fn);
    FullScreenAdOverlay& overlay() { return overlay_; }
    float countdown() const;
    float rewardedCountdown() const;
    std::weak_ptr<bool> aliveToken() const { return alive_; }
    void StartBannerLoad(BannerView& view, std::uint64_t generation, const AdRequest& request);

    void BeginFrame() override;

private:
    void Load(AdFormat format, std::string_view unitId, const AdRequest& request,
              LoadCallback done);
    void Record(std::string_view unitId, const AdRequest& request);
    bool Fills(const UnitBehaviour& b);
    double Now() const;

    engine::Engine& engine_;
    FullScreenAdOverlay& overlay_;
    CallbackQueue queue_;
    std::vector<PendingLoad> pending_;
    std::vector<RequestRecord> requests_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::mt19937 random_{20261224u};  // its own, so ad fill never shifts the game's dice
    std::uint64_t serial_ = 0;
    bool manual_ = false;
    bool initialized_ = false;
    bool initializing_ = false;
    bool pauseOnBackground_ = false;
    ScreenOrientation appOpenOrientation_ = ScreenOrientation::Landscape;
    std::vector<std::function<void()>> startWaiters_;
};

}  // namespace services
