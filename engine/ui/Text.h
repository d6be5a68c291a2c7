// Text: a label drawn inside its UIRect. The UI only records what to draw; the
// renderer lays the glyphs out (alignment, best fit) in the pixel rectangle.
#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/TextAnchor.h"
#include "engine/core/Component.h"

namespace engine {

class Text : public Component {
public:
    std::string text;
    int fontSize = 14;  // canvas units; the draw list carries it in screen pixels
    Color color = Color::Black();
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Shrink (or grow) the font between min and max so the text fits its rectangle.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    // Labels let clicks through to what lies below them unless asked otherwise.
    bool raycastTarget = false;
    // A rim of outlineColor, outlineWidth canvas units wide, keeps the text readable
    // on any background; 0 draws none.
    Color outlineColor = Color::Black();
    float outlineWidth = 0.0f;
};

}  // namespace engine
