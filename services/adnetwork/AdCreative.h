// AdCreative: an in-house creative the test ads show, as real ads show theirs: a
// poster with a title, a line and a call to action.
#pragma once

#include <string>

#include "engine/base/Sprite.h"

namespace services {

struct AdCreative {
    engine::TextureRef poster;  // fills the page (cropped to it); none: a plain page
    std::string title;          // e.g. "Dusk Salt Flat"
    std::string line;           // one short line under the title
    std::string callToAction;   // the button's caption, e.g. "PLAY NOW"
};

}  // namespace services
