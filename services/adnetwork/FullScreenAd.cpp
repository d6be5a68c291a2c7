/*
 * Takes one ad from loaded through showing to spent or destroyed. Show builds a page whose
 * callbacks lead back to the ad and hands it to the shared overlay; what the page reports is
 * turned into events that Later posts to the network. The page and the posted calls hold weak
 * pointers, so neither keeps the ad alive.
 */
#include "services/adnetwork/FullScreenAd.h"

#include "engine/util/Log.h"
#include "services/adnetwork/AdNetwork.h"
#include "services/adnetwork/FullScreenAdOverlay.h"

namespace services {

FullScreenAd::FullScreenAd(AdNetwork& network, AdFormat format, std::string unitId,
                           UnitBehaviour behaviour, std::uint64_t serial)
    : network_(&network),
      networkAlive_(network.aliveToken()),
      format_(format),
      unitId_(std::move(unitId)),
      behaviour_(std::move(behaviour)),
      serial_(serial) {}

void FullScreenAd::Later(std::function<void(FullScreenAd&)> fn) {
    if (networkAlive_.expired()) return;
    // The destroyed test is made when the call runs, not when it is posted, so a Destroy in
    // between silences events already waiting.
    network_->Post(0.0, [weak = weak_from_this(), fn = std::move(fn)] {
        auto self = weak.lock();
        if (self && !self->destroyed()) fn(*self);
    });
}

void FullScreenAd::FailToShow(int code, std::string message) {
    Later([error = AdError{code, std::move(message)}](FullScreenAd& ad) {
        ad.OnAdFullScreenContentFailed.Invoke(error);
    });
}

void FullScreenAd::Show() {
    Show(nullptr);
}

void FullScreenAd::Show(std::function<void(const Reward&)> onReward) {
    if (state_ == State::Destroyed || networkAlive_.expired()) {
        engine::Log::Warn("Ad network: Show on a destroyed ad of unit \"{}\"; load a new one",
                          unitId_);
        return;
    }
    if (state_ != State::Loaded) {
        FailToShow(3, "The ad has already been shown.");
        return;
    }
    if (behaviour_.showFails) {
        // Spent before the failure is reported: a second Show then gets code 3 instead of failing
        // with code 1 again.
        state_ = State::Spent;
        FailToShow(1, "The ad could not be shown (simulated failure of unit " + unitId_ + ").");
        return;
    }
    FullScreenAdOverlay& overlay = network_->overlay();
    FullScreenAdOverlay::AdPage page;
    page.network = "ad network";
    page.unitId = unitId_;
    const bool rewarded = format_ == AdFormat::Rewarded;
    page.countdown = rewarded ? network_->rewardedCountdown() : network_->countdown();
    page.closableDuringCountdown = rewarded;
    page.format = format_;
    if (rewarded) page.rewardLine = "Watch to the end to earn your reward: 10 coins";
    std::weak_ptr<FullScreenAd> weak = weak_from_this();
    if (rewarded)
        page.onCountdownEnd = [weak] {
            if (auto self = weak.lock())
                self->Later([](FullScreenAd& ad) {
                    // Empty when the rewarded ad was shown through the plain Show, hence the test.
                    if (ad.onReward_) ad.onReward_(Reward{10.0, "coins"});
                });
        };
    page.onClick = [weak] {
        if (auto self = weak.lock()) self->Later([](FullScreenAd& ad) { ad.OnAdClicked.Invoke(); });
    };
    page.onClose = [weak] {
        auto self = weak.lock();
        if (!self || self->destroyed()) return;
        // The state changes at once and the event follows later, so showing() is already false
        // when the closed handlers run.
        self->state_ = State::Spent;
        self->Later([](FullScreenAd& ad) { ad.OnAdFullScreenContentClosed.Invoke(); });
    };
    if (!overlay.OpenAd(std::move(page))) {
        // The state stays Loaded here, so the same ad can be shown once the other page is gone.
        FailToShow(4, "Another full-screen ad is on screen.");
        return;
    }
    state_ = State::Showing;
    onReward_ = std::move(onReward);
    Later([](FullScreenAd& ad) { ad.OnAdFullScreenContentOpened.Invoke(); });
    Later([](FullScreenAd& ad) { ad.OnAdImpressionRecorded.Invoke(); });
    Later([value = AdValue{behaviour_.paidMicros, behaviour_.currency, 0}](FullScreenAd& ad) {
        ad.OnAdPaid.Invoke(value);
    });
}

void FullScreenAd::Destroy() {
    if (state_ == State::Destroyed) return;
    // The overlay is shared, so its page is taken down only while this ad is the one showing;
    // otherwise Dismiss could remove another ad's page.
    if (state_ == State::Showing && !networkAlive_.expired()) network_->overlay().Dismiss();
    state_ = State::Destroyed;
    onReward_ = nullptr;
}

std::string FullScreenAd::GetResponseInfo() const {
    return "unit " + unitId_ + ", simulated response #" + std::to_string(serial_);
}

}  // namespace services
