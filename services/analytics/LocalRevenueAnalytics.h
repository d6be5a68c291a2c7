// LocalRevenueAnalytics: the ad-revenue analytics service of this build; it records
// every event and report in analytics/revenue.jsonl.
#pragma once

#include "services/analytics/LocalAnalyticsService.h"
#include "services/analytics/RevenueAnalytics.h"

namespace services {

class LocalRevenueAnalytics : public LocalAnalyticsService, public RevenueAnalytics {
public:
    static constexpr const char* kFileName = "revenue.jsonl";

    LocalRevenueAnalytics();

    void Awake() override;
    void OnDestroy() override;

    // Recorded as kind "event" with one parameter "json".
    void ReportEvent(std::string_view name, std::string_view json) override;
    // Recorded as kind "revenue", name "ad_revenue", parameters amount, currency,
    // ad_type, ad_network, ad_unit_id, then the optional fields (null when unset).
    void ReportAdRevenue(const AdRevenue& revenue) override;
};

}  // namespace services
