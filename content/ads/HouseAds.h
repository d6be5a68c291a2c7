// HouseAds: the in-house creatives the test ads show: a poster of each of our places
// with its name, a line and a call to action, handed to the ads' overlay once.
#pragma once

#include "services/adnetwork/AdCreative.h"

namespace engine {
class Engine;
}

namespace content {

class HouseAds {
public:
    // Posters are this many pixels: a full-screen ad shows them at twice the size.
    static constexpr int kPosterWidth = 640;
    static constexpr int kPosterHeight = 360;

    // The creative of level `level`'s place (its picture is painted on first use).
    static services::AdCreative Creative(int level);
    // Gives `engine`'s ad overlay one creative per level unless it has some already.
    static void InstallIn(engine::Engine& engine);
};

}  // namespace content
