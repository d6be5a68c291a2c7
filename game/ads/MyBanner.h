// MyBanner: one entry of the ad-network manager's banner lists: a slot and the group
// (top or bottom) it is routed as.
#pragma once

#include "engine/core/Ref.h"
#include "game/ads/BannerPos.h"

class AdmobBanner;

struct MyBanner {
    BannerPos BannerPosition = BannerPos::Top;
    engine::Ref<AdmobBanner> Banner;
};
