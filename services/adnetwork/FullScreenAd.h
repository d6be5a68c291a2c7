// FullScreenAd: one loaded interstitial, rewarded or app-open ad of the simulated
// network. It can be shown once; its callbacks arrive on the main loop, never inside
// the call that caused them, and none arrives once it is destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "services/adnetwork/AdTypes.h"
#include "services/adnetwork/UnitBehaviour.h"

namespace services {

class AdNetwork;

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    // Made by AdNetwork when a load fills.
    FullScreenAd(AdNetwork& network, AdFormat format, std::string unitId, UnitBehaviour behaviour,
                 std::uint64_t serial);

    AdFormat format() const { return format_; }
    const std::string& unitId() const { return unitId_; }
    // Loaded and neither shown, failed to show nor destroyed.
    bool CanShowAd() const { return state_ == State::Loaded; }
    bool showing() const { return state_ == State::Showing; }
    bool destroyed() const { return state_ == State::Destroyed; }

    // Interstitial and app-open ads. A rewarded ad shown this way earns nothing.
    void Show();
    // Rewarded ads: `onReward` runs when the viewer has earned the reward (the
    // countdown ran out); closing earlier earns nothing.
    void Show(std::function<void(const Reward&)> onReward);
    // Frees the ad. An ad destroyed while on screen disappears with it, and its
    // close (and reward) never come.
    void Destroy();
    // A text naming the unit and the simulated response, for logs.
    std::string GetResponseInfo() const;

    engine::Event<> OnAdClicked;
    engine::Event<> OnAdFullScreenContentOpened;
    engine::Event<const AdError&> OnAdFullScreenContentFailed;
    engine::Event<> OnAdFullScreenContentClosed;
    engine::Event<> OnAdImpressionRecorded;
    engine::Event<const AdValue&> OnAdPaid;

private:
    enum class State { Loaded, Showing, Spent, Destroyed };
    // Raises `fn` on the main loop unless the ad is destroyed by then.
    void Later(std::function<void(FullScreenAd&)> fn);
    void FailToShow(int code, std::string message);

    AdNetwork* network_;
    std::weak_ptr<bool> networkAlive_;
    AdFormat format_;
    std::string unitId_;
    UnitBehaviour behaviour_;
    std::uint64_t serial_;
    State state_ = State::Loaded;
    std::function<void(const Reward&)> onReward_;
};

}  // namespace services
