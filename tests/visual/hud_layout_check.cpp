// The hunting scene's HUD in a real window with ad banners along the top and bottom
// edges, and then with the pause panel open over it. In the first screenshot the
// controls keep clear of the banners: the fire button's orange ends above a band
// left free over the bottom banner, and the pause button sits under the top one. In
// the second the panel lies over everything of the hunt: no crosshair line shows on
// its card and the score's bright rim is dimmed with the rest. Argument: the folder
// for the screenshots; exit 1 on a failure.
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#define VISUAL_ENGINE_DECODER
#include "Screenshot.h"
#include "WindowRenderer.h"

#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/level/UIEvents.h"
#include "services/adnetwork/FullScreenAdOverlay.h"

namespace {

namespace fs = std::filesystem;
using visual::Pixel;

bool Orange(Pixel p) {
    return p.r > 0.6f && p.g > 0.25f && p.g < 0.6f && p.b < 0.25f;
}
bool Bright(Pixel p) {
    return p.luminance() > 0.6f;
}

// Banners of the height the ad SDKs give a landscape screen: 50 at the top, 32 below.
constexpr int kTopBanner = 50, kBottomBanner = 32;

bool Render(const fs::path& folder) {
    const fs::path data =
        fs::temp_directory_path() / ("ridgeline-hud-layout-" + std::to_string(::getpid()));
    fs::create_directories(data);
    engine::Engine eng;
    eng.platform().SetDataFolder(data);
    eng.config().Set("ads.pingHost", "127.0.0.1");
    eng.config().Set("hud.touchControls", "always");  // the buttons a phone shows
    engine::RenderSubsystem* render =
        visual::OpenWindowRenderer(eng, 1280, 720, "hud_layout_check");
    if (!render) return false;
    content::RegisterScenes(eng.scenes());
    eng.scenes().LoadScene(content::SceneIndex::Hunting);
    eng.scenes().ProcessPendingLoads();
    auto& overlay = eng.Get<services::FullScreenAdOverlay>();
    overlay.ShowStrip(1, {0, kTopBanner, true}, services::AdPosition::Top, "Test banner top");
    overlay.ShowStrip(2, {0, kBottomBanner, true}, services::AdPosition::Bottom,
                      "Test banner bottom");
    for (int i = 0; i < 20; ++i) eng.Frame(1.0 / 60.0);
    bool saved = visual::SaveAfterFrames(eng, *render, folder / "banners.png", "hud_layout_check");
    if (auto* hud = engine::FindObjectOfType<UIEvents>())
        hud->Pause();
    else
        std::fprintf(stderr, "hud_layout_check: the hunting scene has no HUD\n");
    saved =
        saved && visual::SaveAfterFrames(eng, *render, folder / "panel.png", "hud_layout_check");
    fs::remove_all(data);
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: hud_layout_check FOLDER\n");
        return 2;
    }
    const fs::path folder = argv[1];
    fs::create_directories(folder);
    if (!Render(folder)) return 1;
    visual::Findings findings;

    visual::Screenshot shot;
    if (!shot.Load("hud_layout_check", (folder / "banners.png").c_str())) return 1;
    const bool sized = shot.width() == 1280 && shot.height() == 720;
    findings.Check(sized, "the frame has the window's size (width)", shot.width());
    if (!sized) return 1;
    // The strips themselves (their yellow "Test ad" mark near the left end), so the
    // rest is measured against them.
    const Pixel strip = shot.Mean(100, 10, 140, 18);
    findings.Check(strip.r > 0.8f && strip.b < 0.5f, "the top banner shows its mark (red)",
                   strip.r);
    // The fire button (170 high, 40 above the area's bottom edge): orange from 40 above
    // the bottom banner upwards, nothing of it in the 40 just above the banner.
    const int fireTop = 720 - kBottomBanner - 40 - 170;
    const int fire = shot.Count(1090, fireTop + 10, 1220, fireTop + 60, Orange);
    findings.Check(fire > 130 * 50 * 9 / 10, "the fire button shows above the banner (orange px)",
                   fire);
    const int gap =
        shot.Count(1090, 720 - kBottomBanner - 36, 1220, 720 - kBottomBanner - 4, Orange);
    findings.Check(gap == 0, "the band over the bottom banner is free of it (orange px)", gap);
    // The pause button (84 square, 24 under the area's top): darker than the sky just
    // under the top banner, where it would sit without the banner.
    const Pixel button = shot.Mean(1180, kTopBanner + 30, 1250, kTopBanner + 100);
    const Pixel above = shot.Mean(1180, kTopBanner + 2, 1250, kTopBanner + 20);
    findings.Check(button.luminance() + 0.1f < above.luminance(),
                   "the pause button sits under the top banner (luminance apart)",
                   above.luminance() - button.luminance());

    visual::Screenshot panel;
    if (!panel.Load("hud_layout_check", (folder / "panel.png").c_str())) return 1;
    // The crosshair's upper arm at the centre lies on the card, between its rows.
    const int cross = panel.Count(636, 336, 645, 356, Bright);
    findings.Check(cross == 0, "no crosshair on the panel's card (bright px)", cross);
    // SCORE's white rim lies under the dimmed screen.
    const int score = panel.Count(20, kTopBanner + 20, 220, kTopBanner + 60, Bright);
    findings.Check(score == 0, "the score is dimmed under the panel (bright px)", score);
    const int title = panel.Count(560, 140, 720, 190, Bright);
    findings.Check(title > 200, "the panel's title shows (bright px)", title);
    return findings.ExitStatus();
}
