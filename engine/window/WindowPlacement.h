// WindowPlacement: where and how large the window opens on a display. A size the
// player chose is kept; the game's own default size gives way on a display that has
// no room for it (a 1280 x 800 handheld, a small laptop), which would otherwise show
// the window with empty bands around it.
#pragma once

namespace engine {

struct WindowDef;

struct WindowPlacement {
    // The display's usable area (without task bars), in screen pixels.
    struct Area {
        int x = 0, y = 0, width = 0, height = 0;
    };
    // Pixels a desktop's title bar and borders may take beyond the window's size.
    static constexpr int kDecorationRoom = 48;

    bool centred = true;  // at the display's centre; else at (x, y)
    int x = 0, y = 0;     // with `centred` off
    int width = 0, height = 0;
    bool maximised = false;  // so a desktop fits the window and its decorations in

    // `usable` is null when the display does not say; the window then takes `def`'s size.
    static WindowPlacement For(const WindowDef& def, const Area* usable);
};

}  // namespace engine
