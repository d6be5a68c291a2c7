// BannerPos: the group a banner slot belongs to for the top and bottom routing of the
// ads orchestrator. It does not move the banner.
#pragma once

#include <cstdint>

enum class BannerPos : int32_t {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5
};
