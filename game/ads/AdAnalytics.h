// AdAnalytics: the one door through which the ad layer reports to the analytics
// services (events, ad revenue, game analytics). Every report is a call record; it is
// written to the debug log, handed to whoever listens, and passed to the service it
// names through the analytics facade.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Event.h"
#include "services/adnetwork/AdTypes.h"
#include "services/analytics/RevenueAnalytics.h"

struct AdAnalyticsCall {
    // Events: the event analytics service; Revenue: the ad-revenue service; Game: the
    // game analytics service.
    enum class Service { Events, Revenue, Game };
    using Value = std::variant<std::string, double>;

    Service service = Service::Events;
    std::string name;
    std::vector<std::pair<std::string, Value>> params;
    // Sent to the event analytics service even before the facade reports it started.
    bool evenBeforeStart = false;

    // The value of the first parameter called `key`, if any.
    const Value* Param(std::string_view key) const;
};

// The revenue report's ad types, as the ad-revenue service numbers them.
using RevenueAdType = services::RevenueAdType;

class AdAnalytics {
public:
    static void Send(AdAnalyticsCall call);
    static inline engine::Event<const AdAnalyticsCall&> Sent;

    // Events through the facade's helpers: a plain event, and the custom ad event
    // `prefix` + "_" + placement.
    static void Event(std::string name);
    static void CustomAdEvent(std::string_view prefix, std::string_view placement);
    // The game analytics service: an ad event (action such as "request", "loaded",
    // "show", "failedShow", "clicked", "rewardReceived"; type "interstitial" or
    // "rewardedVideo"; the SDK label; the placement lower-cased and trimmed), a design event.
    static void GameAdEvent(std::string_view action, std::string_view type,
                            std::string_view placement, std::string_view sdk = kAdNetworkSdk);
    static void DesignEvent(std::string name);
    // The ad-revenue service: the placement event of an ad type, the extras event, a
    // revenue report.
    static void PlacementEvent(std::string_view adType);
    static void ExtrasEvent(std::string first, std::string second);
    static void Revenue(double amount, std::string currency, std::optional<RevenueAdType> type,
                        std::string network, std::string unitId);
    // "ad_impression" of an ad-network paid event straight to the event analytics
    // service ("paid_ad_impression" too on iOS), in the paid event's own currency.
    static void AdImpression(std::string_view format, double value, const std::string& currency);
    // "ad_impression" of a mediation impression ("paid_ad_impression" too on iOS), straight
    // to the event analytics service whether or not the facade has started.
    static void MediationImpression(std::string adNetwork, std::string instanceName,
                                    std::string adUnit, double revenue);
    // A paid event's value in currency units, written to the debug log.
    static double PaidValue(const services::AdValue& value);
    // Whether the event analytics service has started; reports sent directly to it
    // are dropped before.
    static bool EventsStarted();
    // Only iOS builds also log "paid_ad_impression"; this game does not run there.
    static constexpr bool kIsIOS = false;
    // The labels naming the two ad sources in game analytics, and the mediation network's
    // name in the "ad_platform" parameter.
    // The ad types of game-analytics ad events.
    static constexpr std::string_view kInterstitialType = "interstitial";
    static constexpr std::string_view kRewardedVideoType = "rewardedVideo";
    static constexpr std::string_view kAdNetworkSdk = "admob";
    static constexpr std::string_view kMediationSdk = "mediation";
    static constexpr std::string_view kMediationPlatform = "Mediation";

    // The game analytics call that subscribes the service to the mediation network's
    // impressions (sent once, at the ad-network manager's start; the service ignores a
    // second subscription).
    static constexpr std::string_view kSubscribeImpressions = "subscribeMediationImpressions";

    // The placement as game analytics wants it: lower case, surrounding space trimmed.
    static std::string NormalisePlacement(std::string_view placement);
};
