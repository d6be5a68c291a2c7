// HouseAds: the in-house creatives the test ads show: a poster of each of our places
// with its name, a line and a call to action, handed to the ads' overlay once.
#pragma once

#include <vector>

#include "services/adnetwork/AdCreative.h"

namespace engine {
class Engine;
}

namespace content {

class HouseAds {
public:
    // One creative per level's place, in level order.
    static std::vector<services::AdCreative> Creatives();
    // Gives `engine`'s ad overlay the creatives unless it has some already.
    static void InstallIn(engine::Engine& engine);
};

}  // namespace content
