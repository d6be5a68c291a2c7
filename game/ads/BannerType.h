// BannerType: the size of a banner slot's views; MediumRectangle also marks a big banner.
#pragma once

#include <cstdint>

enum class BannerType : int32_t {
    AdaptiveBanner = 0,
    NormalBanner = 1,
    SmartBanner = 2,
    MediumRectangle = 3
};
