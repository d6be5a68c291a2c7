/*
 * Gives the ad action and ad type enums their fixed lower-case text; the returned views point at
 * string literals, so they stay valid for the whole run.
 */
#include "services/analytics/GameplayAnalytics.h"

namespace services {

// With no default case, a compiler that checks enum switches can point out a newly added action
// that has no text here.
std::string_view GameplayAnalytics::ActionName(GameplayAdAction action) {
    switch (action) {
        case GameplayAdAction::Clicked:
            return "clicked";
        case GameplayAdAction::Show:
            return "show";
        case GameplayAdAction::FailedShow:
            return "failed_show";
        case GameplayAdAction::RewardReceived:
            return "reward_received";
        case GameplayAdAction::Request:
            return "request";
        case GameplayAdAction::Loaded:
            return "loaded";
    }
    return "unknown";
}

std::string_view GameplayAnalytics::AdTypeName(GameplayAdType type) {
    switch (type) {
        case GameplayAdType::Video:
            return "video";
        case GameplayAdType::RewardedVideo:
            return "rewarded_video";
        case GameplayAdType::Playable:
            return "playable";
        case GameplayAdType::Interstitial:
            return "interstitial";
        case GameplayAdType::OfferWall:
            return "offer_wall";
        case GameplayAdType::Banner:
            return "banner";
    }
    // Reached only by a value that matches no case, such as one cast from an integer.
    return "unknown";
}

}  // namespace services
