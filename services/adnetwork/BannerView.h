// BannerView: one banner of the simulated network, of a size at a screen position.
// A loaded view is on screen until hidden; its strip is drawn by the overlay. The
// view's callbacks arrive on the main loop; none arrives once it is destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "services/adnetwork/AdTypes.h"

namespace services {

class AdNetwork;

class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    // Made by AdNetwork::CreateBannerView.
    BannerView(AdNetwork& network, std::string unitId, AdSize size, AdPosition position,
               std::uint64_t id);
    ~BannerView();

    // A later load replaces an earlier one still under way.
    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void SetPosition(AdPosition position);
    void Destroy();

    const std::string& unitId() const { return unitId_; }
    const AdSize& size() const { return size_; }
    AdPosition position() const { return position_; }
    bool loaded() const { return loaded_; }
    // On screen: loaded and not hidden.
    bool visible() const { return loaded_ && !hidden_ && !destroyed_; }
    bool destroyed() const { return destroyed_; }
    std::uint64_t id() const { return id_; }

    engine::Event<> OnBannerAdLoaded;
    engine::Event<const AdError&> OnBannerAdLoadFailed;
    engine::Event<> OnAdClicked;
    engine::Event<> OnAdFullScreenContentOpened;
    engine::Event<> OnAdFullScreenContentClosed;
    engine::Event<const AdValue&> OnAdPaid;

private:
    friend class AdNetwork;
    // The network's answer to the load of generation `generation`.
    void Answer(std::uint64_t generation, bool filled, const AdError& error, const AdValue& paid);
    void UpdateStrip();

    AdNetwork* network_;
    std::weak_ptr<bool> networkAlive_;
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    std::uint64_t id_;
    std::uint64_t generation_ = 0;
    bool loaded_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
    bool paidForLoad_ = false;  // the current load's impression was paid
    AdValue paid_;
};

}  // namespace services
