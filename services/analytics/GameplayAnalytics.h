// GameplayAnalytics: the game analytics service: design events, ad events (action, ad
// type, the SDK that served the ad, placement) and, once subscribed, the impressions the
// mediation network reports.
#pragma once

#include <span>
#include <string_view>

#include "services/analytics/AnalyticsParameter.h"
#include "services/core/ServiceSlot.h"

namespace services {

enum class GameplayAdAction { Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
enum class GameplayAdType { Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner };

class GameplayAnalytics {
public:
    virtual ~GameplayAnalytics() = default;

    static GameplayAnalytics* Instance() { return ServiceSlot<GameplayAnalytics>::Get(); }

    // "clicked", "show", "failed_show", "reward_received", "request", "loaded".
    static std::string_view ActionName(GameplayAdAction action);
    // "video", "rewarded_video", "playable", "interstitial", "offer_wall", "banner".
    static std::string_view AdTypeName(GameplayAdType type);

    // Events before Initialize are dropped, as the real service would.
    virtual void Initialize() = 0;
    virtual bool initialized() const = 0;
    virtual void NewDesignEvent(std::string_view eventId) = 0;
    // `placement` is recorded exactly as given.
    virtual void NewAdEvent(GameplayAdAction action, GameplayAdType type, std::string_view sdkName,
                            std::string_view placement) = 0;

    // From then on every impression the mediation network reports is recorded.
    virtual void SubscribeMediationImpressions() = 0;
    virtual bool subscribedToMediationImpressions() const = 0;
    // Called by the mediation network for each impression (its fields in its order).
    virtual void OnMediationImpression(std::span<const AnalyticsParameter> impression) = 0;
};

}  // namespace services
