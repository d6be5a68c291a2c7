/*
 * Journals design events, ad events and mediation impressions for the game. Initialize opens the
 * gate that Ready checks: before it, events are dropped with a debug line. Impressions also need a
 * subscription, which may be made before or after Initialize.
 */
#include "services/analytics/LocalGameplayAnalytics.h"

#include "engine/util/Log.h"

namespace services {

LocalGameplayAnalytics::LocalGameplayAnalytics() : LocalAnalyticsService("game", kFileName) {}

void LocalGameplayAnalytics::Awake() {
    OpenJournal();
    ServiceSlot<GameplayAnalytics>::Claim(this);
}

void LocalGameplayAnalytics::OnDestroy() {
    ServiceSlot<GameplayAnalytics>::Release(this);
}

void LocalGameplayAnalytics::Initialize() {
    // A repeated call leaves no second "initialize" record.
    if (initialized_) return;
    initialized_ = true;
    Record("initialize", "game");
}

bool LocalGameplayAnalytics::Ready(std::string_view what) const {
    if (initialized_) return true;
    engine::Log::Debug("game analytics: '{}' before Initialize; dropped", what);
    return false;
}

void LocalGameplayAnalytics::NewDesignEvent(std::string_view eventId) {
    if (Ready(eventId)) Record("design", eventId);
}

void LocalGameplayAnalytics::NewAdEvent(GameplayAdAction action, GameplayAdType type,
                                        std::string_view sdkName, std::string_view placement) {
    if (!Ready(ActionName(action))) return;
    Record("ad", ActionName(action),
           {{"ad_type", AdTypeName(type)}, {"sdk", sdkName}, {"placement", placement}});
}

void LocalGameplayAnalytics::SubscribeMediationImpressions() {
    if (subscribed_) return;
    subscribed_ = true;
    Record("subscription", "mediation_impressions");
}

void LocalGameplayAnalytics::OnMediationImpression(std::span<const AnalyticsParameter> impression) {
    // The order matters for the log: an unsubscribed impression is dropped silently, while a
    // subscribed one that comes before Initialize gets the debug line from Ready.
    if (!subscribed_ || !Ready("mediation impression")) return;
    Record("impression", "mediation", impression);
}

}  // namespace services
