// AdmobBanner: one banner slot: up to three banner views (High, Medium, Low unit ids)
// loaded as a waterfall, the best loaded one shown. Medium-rectangle slots are big
// banners: they work even with network banners off and raise no banner events.
#pragma once

#include <memory>
#include <string>

#include "game/ads/AdmobBase.h"
#include "game/ads/BannerType.h"
#include "services/adnetwork/AdTypes.h"

namespace services {
class BannerView;
}

class AdmobBanner : public AdmobBase {
public:
    bool ShowBannerOnLoad = false;  // false: the first load stays hidden, later ones show
    bool Use3Ids = true;            // false: the Low tier only
    services::AdPosition BannerPosition = services::AdPosition::Bottom;
    ::BannerType BannerType = ::BannerType::AdaptiveBanner;
    std::string BannerIdHigh;
    std::string BannerIdMedium;
    std::string BannerId;         // the Low tier
    bool isShowing = false;       // a view was shown and not hidden since
    bool LastTimeActive = false;  // isShowing as it was at the last hide

    void RequestHighBanner();
    void RequestBannerMedium();
    void RequestLowBanner();
    void ShowBanner();
    void ShowBanner(services::AdPosition position);
    void HideBanner();
    void DestoryBanner();
    // The mediation banner takes over this slot's edge: the slot is destroyed and no
    // request loads it again for the rest of the run (the switch never hands an edge
    // back), or it would show beside the mediation banner.
    void HandToMediation();
    bool handedToMediation() const { return handedToMediation_; }

    // Paid event of any of the slot's views, reported under the unit id of the tier
    // that earned it.
    void HandlePaidEvent(const services::AdValue& value, const std::string& unitId);

    // For tests and the overlay: the view of a tier (0 High, 1 Medium, 2 Low), if any.
    const services::BannerView* view(int tier) const { return views_[tier].get(); }
    bool loaded(int tier) const { return loaded_[tier]; }

private:
    enum Tier { High = 0, Medium = 1, Low = 2 };
    using ViewPtr = std::shared_ptr<services::BannerView>;

    bool Works() const;   // the slot gate
    bool Guards() const;  // review mode, the SDK's device test, the mediation hand-over
    bool IsBigBanner() const { return BannerType == ::BannerType::MediumRectangle; }
    services::AdSize Size() const;
    void Create(Tier tier, const std::string& unitId);
    void Load(Tier tier);
    // The view of the tier to show: High, Medium, Low (Low alone without Use3Ids).
    services::BannerView* Best();
    void HandleOnAdLoaded(Tier tier);
    void HandleOnAdFailedToLoad(Tier tier, const services::AdError& error);
    void HandleOnAdOpened();
    void HandleOnAdClosed();

    bool handedToMediation_ = false;
    ViewPtr views_[3];  // bannerViewHigh, bannerViewMedium, bannerView
    bool loaded_[3] = {false, false,
                       false};  // HighBannerLoaded, MediumBannerLoaded, LowBannerLoaded
};
