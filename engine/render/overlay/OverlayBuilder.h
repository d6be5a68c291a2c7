// OverlayBuilder: turns the UI's and the GUI's draw lists into overlay triangles
// (radial fills, best-fit text, GUI scale modes), so every backend draws the same.
#pragma once

#include <cstddef>

namespace engine {

class Overlay;
class DrawList2D;

class OverlayBuilder {
public:
    // A frame's overlay is drawn in five layers, back to front: the GUI's backdrop
    // (depths above 0), the canvases under the GUI, the GUI's front (0 down to above
    // DrawCommand2D::kTopDepth), the canvases over the GUI (Canvas::overGui), the GUI's top.
    enum class UiLayer { UnderGui, OverGui };
    enum class GuiLayer { Backdrop, Front, Top };
    // Screen pixels, origin lower-left.
    static void AddUi(const DrawList2D& list, Overlay& overlay, UiLayer layer = UiLayer::UnderGui);
    // GUI pixels (origin top-left, y down) flipped with the screen height.
    static void AddGui(const DrawList2D& list, float screenHeight, Overlay& overlay,
                       GuiLayer layer = GuiLayer::Front);
    // Default size of GUI text that asks for none, pixels.
    static constexpr float kDefaultGuiFontSize = 14.0f;
    // Largest whole size in [minSize, maxSize] whose text fits the box (minSize if none does).
    static float BestFitSize(const char* text, std::size_t length, float boxWidth, float boxHeight,
                             float minSize, float maxSize);
};

}  // namespace engine
