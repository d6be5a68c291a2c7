// Plays the hunting scene in a real window, looks through the scope and checks the
// screenshot: the scope mask's black fills the edges of the view, while the score's
// GUI label and the HUD's hunt counter stay readable above it. Prints each finding;
// exit 1 on a failure. Argument: where to write the screenshot.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The engine linked here carries the image decoder.
#define VISUAL_ENGINE_DECODER
#include "Screenshot.h"
#include "WindowRenderer.h"

#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderSubsystem.h"
#include "game/weapon/GunHanddle.h"
#include "tests/support/TempDir.h"

namespace {

// Pixels of the rectangle (top-left origin) brighter than `above`.
int Bright(const visual::Screenshot& shot, int x0, int y0, int x1, int y1, float above = 0.5f) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += shot.At(x, y).luminance() > above;
    return n;
}

int Render(const std::string& png) {
    const testsupport::TempDir data("hud-visual");
    engine::Engine eng;
    eng.platform().SetDataFolder(data);
    // The ad timer's connectivity check echoes to this host: runs stay on the machine.
    eng.config().Set("ads.pingHost", "127.0.0.1");
    engine::RenderSubsystem* opened =
        visual::OpenWindowRenderer(eng, 1280, 720, "hud_zoomed_check");
    if (!opened) return 1;
    engine::RenderSubsystem& render = *opened;
    content::RegisterScenes(eng.scenes());
    eng.scenes().LoadScene(content::SceneIndex::Hunting);
    eng.scenes().ProcessPendingLoads();
    for (int i = 0; i < 20; ++i) eng.Frame(1.0 / 60.0);
    auto rigs = engine::FindObjectsOfType<GunHanddle>();
    if (rigs.empty()) {
        std::fprintf(stderr, "hud_zoomed_check: the hunting scene has no weapon rig\n");
        return 1;
    }
    rigs.front()->ZoomToggle();
    // The field of view closes a tenth of the way each frame; the mask shows once it
    // is narrow enough.
    for (int i = 0; i < 60; ++i) eng.Frame(1.0 / 60.0);
    const auto saved = render.SaveScreenshot(png);
    if (!saved) {
        std::fprintf(stderr, "hud_zoomed_check: %s\n", saved.error().c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: hud_zoomed_check SCREENSHOT.png\n");
        return 2;
    }
    if (const int status = Render(argv[1]); status != 0) return status;
    visual::Screenshot shot;
    if (!shot.Load("hud_zoomed_check", argv[1])) return 1;
    std::printf("screenshot %d x %d\n", shot.width(), shot.height());
    visual::Findings findings;
    const bool sized = shot.width() == 1280 && shot.height() == 720;
    findings.Check(sized, "the frame has the window's size (width)", shot.width());
    if (!sized) return 1;

    // The mask: the left and right edges halfway down are black.
    const int edge =
        Bright(shot, 0, 330, 12, 390, 0.04f) + Bright(shot, 1268, 330, 1280, 390, 0.04f);
    findings.Check(edge == 0, "the scope mask covers the edges (non-black pixels)", edge);
    // The score label starts in the top-left corner, where the mask is black: its
    // glyphs there must stand out of the black.
    const int corner = 40 * 40;
    const int cornerDark = corner - Bright(shot, 20, 20, 60, 60, 0.04f);
    findings.Check(cornerDark > corner / 3, "the corner behind the score is the mask (dark pixels)",
                   cornerDark);
    const int score = Bright(shot, 20, 20, 60, 60);
    findings.Check(score > 60, "the score label shows on the mask (light pixels)", score);
    // The hunt counter, top right, with both of its lines.
    const int hunts = Bright(shot, 926, 24, 1156, 66);
    const int huntsSecond = Bright(shot, 926, 66, 1156, 108);
    findings.Check(hunts > 150, "the hunt counter's first line shows (light pixels)", hunts);
    findings.Check(huntsSecond > 20, "the hunt counter's second line shows (light pixels)",
                   huntsSecond);
    return findings.ExitStatus();
}
