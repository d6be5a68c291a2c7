/*
 * Makes in-house ad creatives from the levels' places and hands the ad overlay a count and a
 * function that returns one by index.
 */
#include "content/ads/HouseAds.h"

#include <array>
#include <string>

#include "content/level/Place.h"
#include "content/level/PlacePicture.h"
#include "engine/core/Engine.h"
#include "game/core/GameData.h"
#include "services/adnetwork/FullScreenAdOverlay.h"

namespace content {

services::AdCreative HouseAds::Creative(int level) {
    static constexpr std::array<const char*, 4> kLines = {
        "Seven places. Two rifles. Take the long shot.",
        "Read the wind, hold your breath, squeeze.",
        "The herd is moving. Are you ready?",
        "One vantage point. Every shot counts.",
    };
    // The lines repeat every four levels: level 5 gives 5 % 4 = 1, the second line.
    return {PlacePicture::For(level, kPosterWidth, kPosterHeight).texture, Place::For(level).name,
            kLines[static_cast<size_t>(level) % kLines.size()], "PLAY NOW"};
}

void HouseAds::InstallIn(engine::Engine& engine) {
    auto& overlay = engine.Get<services::FullScreenAdOverlay>();
    // Creatives already in the overlay are kept, so these never replace another set.
    if (overlay.hasCreatives()) return;
    overlay.SetCreatives(GameData::kLevelCount,
                         [](std::size_t i) { return Creative(static_cast<int>(i)); });
}

}  // namespace content
