// AdTypes: the small values the ad network stand-in hands across its calls: requests
// with extras, errors, paid values, rewards, banner sizes and screen positions.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace services {

// One ad request. Extras are free-form pairs the network reads ("npa" = "1" asks
// for non-personalised ads).
struct AdRequest {
    std::map<std::string, std::string> extras;
    AdRequest& Extra(std::string key, std::string value) {
        extras[std::move(key)] = std::move(value);
        return *this;
    }
};

struct AdError {
    int code = 0;
    std::string message;
};

// What an ad earned: valueMicros millionths of the currency unit.
struct AdValue {
    std::int64_t valueMicros = 0;
    std::string currencyCode = "USD";
    int precision = 0;
};

struct Reward {
    double amount = 0.0;
    std::string type;
};

enum class AdFormat { Interstitial, Rewarded, AppOpen };

// Where a banner view sits on the screen; the values are the network's own.
enum class AdPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};

enum class ScreenOrientation { Portrait, Landscape };

// A banner size in density-independent pixels; fullWidth stretches it across the screen.
struct AdSize {
    int width = 320;
    int height = 50;
    bool fullWidth = false;

    static AdSize Banner() { return {320, 50, false}; }
    static AdSize SmartBanner() { return {0, 50, true}; }
    static AdSize MediumRectangle() { return {300, 250, false}; }
    // The anchored adaptive size for the current orientation at full width: a phone in
    // landscape gets a slimmer strip than in portrait.
    static AdSize AnchoredAdaptive(ScreenOrientation orientation) {
        return {0, orientation == ScreenOrientation::Landscape ? 32 : 50, true};
    }
};

}  // namespace services
