// GUIStyle and GUISkin: how immediate-mode GUI labels, boxes and buttons look.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Sprite.h"
#include "engine/base/TextAnchor.h"

namespace engine {

struct GUIStyleState {
    Color textColor = Color::White();
    TextureRef background;  // empty: the renderer's plain panel
};

struct GUIStyle {
    GUIStyleState normal;
    int fontSize = 0;  // pixels; 0 takes the renderer's default (14)
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
};

struct GUISkin {
    GUIStyle label;
    GUIStyle box{{Color::White(), {}}, 0, TextAnchor::UpperCenter, false};
    GUIStyle button{{Color::White(), {}}, 0, TextAnchor::MiddleCenter, false};
    // A rim around every text drawn while this skin is current, also with a style of
    // the caller's own, so labels stay readable on whatever lies behind them.
    Color outlineColor = Color::White();
    float outlineWidth = 0.0f;  // pixels; 0 draws none
};

}  // namespace engine
