// RevenueAnalytics: the ad-revenue analytics service: named events carrying a JSON text,
// and ad-revenue reports.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/core/ServiceSlot.h"

namespace services {

// The service's ad types; the numbers are the ones it stores.
enum class RevenueAdType {
    Native = 0,
    Banner = 1,
    Rewarded = 2,
    Interstitial = 3,
    MediumRectangle = 4,
    Other = 5,
};

struct AdRevenue {
    double amount = 0.0;  // in `currency` units
    std::string currency;
    std::optional<RevenueAdType> adType;
    std::string adNetwork;
    std::string adUnitId;
    // Fields the game leaves unset; written as null when absent.
    std::optional<std::string> adUnitName;
    std::optional<std::string> placementId;
    std::optional<std::string> placementName;
    std::optional<std::string> precision;
    std::optional<std::string> payload;
};

class RevenueAnalytics {
public:
    virtual ~RevenueAnalytics() = default;

    static RevenueAnalytics* Instance() { return ServiceSlot<RevenueAnalytics>::Get(); }

    // "banner", "rewarded", ...: the word the journal writes for `type`.
    static std::string_view AdTypeName(RevenueAdType type);

    // `json` is kept as the caller wrote it.
    virtual void ReportEvent(std::string_view name, std::string_view json) = 0;
    virtual void ReportAdRevenue(const AdRevenue& revenue) = 0;
};

}  // namespace services
