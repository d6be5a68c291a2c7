// AdType: the ad formats of the ad layer; the value names go into analytics texts as
// JSON keys and values.
#pragma once

#include <string_view>

enum class AdType {
    Banner = 0,
    MREC = 1,
    Interstitial = 2,
    Rewarded = 3,
    AppOpen = 4,
    NativeAd = 5,
    RewardedInt = 6,
};

constexpr std::string_view NameOf(AdType type) {
    switch (type) {
        case AdType::Banner:
            return "Banner";
        case AdType::MREC:
            return "MREC";
        case AdType::Interstitial:
            return "Interstitial";
        case AdType::Rewarded:
            return "Rewarded";
        case AdType::AppOpen:
            return "AppOpen";
        case AdType::NativeAd:
            return "NativeAd";
        case AdType::RewardedInt:
            return "RewardedInt";
    }
    return "Banner";
}
