/*
 * Keeps a banner's strip on the shared overlay in step with the banner's state. Show, Hide,
 * SetPosition, Destroy and a filled load change the fields first and then call UpdateStrip, which
 * reads them to show, move or take down the strip. The network is held by a plain pointer, so its
 * alive token is tested before the pointer is used.
 */
#include "services/adnetwork/BannerView.h"

#include "engine/util/Log.h"
#include "services/adnetwork/AdNetwork.h"
#include "services/adnetwork/FullScreenAdOverlay.h"

namespace services {

BannerView::BannerView(AdNetwork& network, std::string unitId, AdSize size, AdPosition position,
                       std::uint64_t id)
    : network_(&network),
      networkAlive_(network.aliveToken()),
      unitId_(std::move(unitId)),
      size_(size),
      position_(position),
      id_(id) {}

BannerView::~BannerView() {
    if (!networkAlive_.expired()) network_->overlay().HideStrip(id_);
}

void BannerView::LoadAd(const AdRequest& request) {
    if (destroyed_ || networkAlive_.expired()) {
        engine::Log::Warn(
            "Ad network: LoadAd on a destroyed banner of unit \"{}\"; create a new view", unitId_);
        return;
    }
    // The number goes up before the request leaves: with loads 1 and 2 both under way, the answer
    // carrying 1 no longer matches and Answer drops it.
    network_->StartBannerLoad(*this, ++generation_, request);
}

void BannerView::Answer(std::uint64_t generation, bool filled, const AdError& error,
                        const AdValue& paid) {
    if (destroyed_ || generation != generation_) return;  // replaced or gone meanwhile
    if (!filled) {
        // A failed load leaves loaded_ as it was, so an earlier ad stays on screen.
        OnBannerAdLoadFailed.Invoke(error);
        return;
    }
    loaded_ = true;
    // Each fill pays once, when first visible; filled while hidden, it pays after Show.
    paidForLoad_ = false;
    paid_ = paid;
    UpdateStrip();
    OnBannerAdLoaded.Invoke();
}

void BannerView::Show() {
    if (destroyed_) return;
    hidden_ = false;
    UpdateStrip();
}

void BannerView::Hide() {
    if (destroyed_) return;
    hidden_ = true;
    UpdateStrip();
}

void BannerView::SetPosition(AdPosition position) {
    if (destroyed_) return;
    position_ = position;
    UpdateStrip();
}

void BannerView::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    UpdateStrip();
}

void BannerView::UpdateStrip() {
    if (networkAlive_.expired()) return;
    FullScreenAdOverlay& overlay = network_->overlay();
    if (!visible()) {
        overlay.HideStrip(id_);
        return;
    }
    overlay.ShowStrip(id_, size_, position_, unitId_);
    if (paidForLoad_) return;
    // The first time a loaded banner is seen it records an impression, which pays.
    paidForLoad_ = true;
    // The value is copied, since a later fill may overwrite paid_ before this runs.
    network_->Post(0.0, [weak = weak_from_this(), value = paid_] {
        auto self = weak.lock();
        if (self && !self->destroyed_) self->OnAdPaid.Invoke(value);
    });
}

}  // namespace services
