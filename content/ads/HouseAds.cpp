#include "content/ads/HouseAds.h"

#include <array>
#include <string>

#include "content/menu/PlacePoster.h"
#include "engine/core/Engine.h"
#include "game/core/GameData.h"
#include "services/adnetwork/FullScreenAdOverlay.h"

namespace content {

std::vector<services::AdCreative> HouseAds::Creatives() {
    static constexpr std::array<const char*, 4> kLines = {
        "Seven places. Two rifles. Take the long shot.",
        "Read the wind, hold your breath, squeeze.",
        "The herd is moving. Are you ready?",
        "One vantage point. Every shot counts.",
    };
    std::vector<services::AdCreative> creatives;
    for (int level = 0; level < GameData::kLevelCount; ++level)
        creatives.push_back({PlacePoster::Of(level).texture,
                             std::string("Hunt the ") + PlacePoster::NameOf(level),
                             kLines[static_cast<size_t>(level) % kLines.size()], "PLAY NOW"});
    return creatives;
}

void HouseAds::InstallIn(engine::Engine& engine) {
    auto& overlay = engine.Get<services::FullScreenAdOverlay>();
    if (!overlay.hasCreatives()) overlay.SetCreatives(Creatives());
}

}  // namespace content
