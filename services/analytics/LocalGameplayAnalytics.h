// LocalGameplayAnalytics: the game analytics service of this build; it records in
// analytics/game.jsonl.
#pragma once

#include "services/analytics/GameplayAnalytics.h"
#include "services/analytics/LocalAnalyticsService.h"

namespace services {

class LocalGameplayAnalytics : public LocalAnalyticsService, public GameplayAnalytics {
public:
    static constexpr const char* kFileName = "game.jsonl";

    LocalGameplayAnalytics();

    void Awake() override;
    void OnDestroy() override;

    void Initialize() override;
    bool initialized() const override { return initialized_; }
    // Kind "design", the event id as name.
    void NewDesignEvent(std::string_view eventId) override;
    // Kind "ad", the action as name, parameters ad_type, sdk, placement.
    void NewAdEvent(GameplayAdAction action, GameplayAdType type, std::string_view sdkName,
                    std::string_view placement) override;
    void SubscribeMediationImpressions() override;
    bool subscribedToMediationImpressions() const override { return subscribed_; }
    // Kind "impression", name "mediation".
    void OnMediationImpression(std::span<const AnalyticsParameter> impression) override;

private:
    bool Ready(std::string_view what) const;

    bool initialized_ = false;
    bool subscribed_ = false;
};

}  // namespace services
