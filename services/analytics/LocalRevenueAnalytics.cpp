/*
 * Turns named events and ad-revenue reports into journal records, with a fixed parameter list for
 * each revenue report.
 */
#include "services/analytics/LocalRevenueAnalytics.h"

#include <array>

namespace services {
namespace {

AnalyticsParameter Optional(std::string_view name, const std::optional<std::string>& value) {
    // An unset field becomes a null parameter rather than being left out, so each report carries
    // the same names in the same order. A set but empty string stays an empty string.
    return value ? AnalyticsParameter(name, *value) : AnalyticsParameter(name, nullptr);
}

}  // namespace

LocalRevenueAnalytics::LocalRevenueAnalytics() : LocalAnalyticsService("revenue", kFileName) {}

void LocalRevenueAnalytics::Awake() {
    OpenJournal();
    ServiceSlot<RevenueAnalytics>::Claim(this);
}

void LocalRevenueAnalytics::OnDestroy() {
    ServiceSlot<RevenueAnalytics>::Release(this);
}

void LocalRevenueAnalytics::ReportEvent(std::string_view name, std::string_view json) {
    Record("event", name, {{"json", json}});
}

void LocalRevenueAnalytics::ReportAdRevenue(const AdRevenue& r) {
    // The size is part of the type: an eleventh parameter does not compile until the 10 is raised.
    // Without an ad type the entry is null, which differs from the word "other".
    const std::array<AnalyticsParameter, 10> parameters{{
        {"amount", r.amount},
        {"currency", r.currency},
        r.adType ? AnalyticsParameter("ad_type", AdTypeName(*r.adType))
                 : AnalyticsParameter("ad_type", nullptr),
        {"ad_network", r.adNetwork},
        {"ad_unit_id", r.adUnitId},
        Optional("ad_unit_name", r.adUnitName),
        Optional("placement_id", r.placementId),
        Optional("placement_name", r.placementName),
        Optional("precision", r.precision),
        Optional("payload", r.payload),
    }};
    Record("revenue", "ad_revenue", parameters);
}

}  // namespace services
