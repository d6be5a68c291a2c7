/*
 * Gives the journal's word for each revenue ad type.
 */
#include "services/analytics/RevenueAnalytics.h"

namespace services {

std::string_view RevenueAnalytics::AdTypeName(RevenueAdType type) {
    switch (type) {
        case RevenueAdType::Native:
            return "native";
        case RevenueAdType::Banner:
            return "banner";
        case RevenueAdType::Rewarded:
            return "rewarded";
        case RevenueAdType::Interstitial:
            return "interstitial";
        case RevenueAdType::MediumRectangle:
            return "medium_rectangle";
        case RevenueAdType::Other:
            break;
    }
    // Reached for Other and for a number outside the enum: a stored 9 cast to the type also yields
    // "other".
    return "other";
}

}  // namespace services
