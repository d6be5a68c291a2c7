// The level selection as "Next Level" opens it, in a real window: the menu scene
// started with the level just completed, and the screenshot checked for one screen
// alone. Where the main panel's PLAY button and logo ring sit, the picture must be
// the same plain backdrop as beside them (nothing of the main panel shows through),
// the level tiles show with their pictures and names, and the X stays below the band a top banner
// takes. Argument: the folder for the screenshot; exit 1 on a failure.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#define VISUAL_ENGINE_DECODER
#include "Screenshot.h"
#include "WindowRenderer.h"

#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "game/core/GameData.h"
#include "game/menu/MainMenu.h"

namespace {

namespace fs = std::filesystem;
using visual::Pixel;

float Apart(Pixel a, Pixel b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

int Light(const visual::Screenshot& shot, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += shot.At(x, y).luminance() > 0.6f;
    return n;
}

bool Render(const fs::path& png) {
    const fs::path data =
        fs::temp_directory_path() / ("ridgeline-level-selection-" + std::to_string(::getpid()));
    fs::create_directories(data);
    engine::Engine eng;
    eng.platform().SetDataFolder(data);
    eng.config().Set("ads.pingHost", "127.0.0.1");
    engine::RenderSubsystem* render =
        visual::OpenWindowRenderer(eng, 1280, 720, "level_selection_check");
    if (!render) return false;
    content::RegisterScenes(eng.scenes());
    // What the HUD's "Next Level" leaves behind after level 1.
    GameData::Shared()->Levels[1] = true;
    MainMenu::isLevelCompleted = true;
    eng.scenes().LoadScene(content::SceneIndex::Menu);
    eng.scenes().ProcessPendingLoads();
    for (int i = 0; i < 20; ++i) eng.Frame(1.0 / 60.0);
    const bool saved = visual::SaveAfterFrames(eng, *render, png, "level_selection_check");
    fs::remove_all(data);
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: level_selection_check FOLDER\n");
        return 2;
    }
    fs::create_directories(argv[1]);
    const fs::path png = fs::path(argv[1]) / "level_selection.png";
    if (!Render(png)) return 1;
    visual::Screenshot shot;
    if (!shot.Load("level_selection_check", png.c_str())) return 1;
    visual::Findings findings;
    const bool sized = shot.width() == 1280 && shot.height() == 720;
    findings.Check(sized, "the frame has the window's size (width)", shot.width());
    if (!sized) return 1;

    // The 1280 x 720 layout: PLAY spans x 470..810 at y 356..444, across the gap
    // between the second row's tiles 5 and 6 (x 500..522); the logo ring's left edge
    // is near x 540, y 150.
    const Pixel beside = shot.Mean(60, 395, 240, 435);
    const float play = Apart(shot.Mean(504, 395, 518, 435), beside);
    findings.Check(play < 0.04f, "no PLAY button between levels 5 and 6 (colour apart)", play);
    const float ring = Apart(shot.Mean(532, 120, 552, 180), shot.Mean(60, 120, 240, 180));
    findings.Check(ring < 0.04f, "no logo ring beside the title (colour apart)", ring);

    // Level 2, unlocked by the completed level: the green bar under its picture
    // (x 393..629, y 310..350) with its light number and name.
    const Pixel face = shot.Mean(600, 318, 620, 345);
    findings.Check(face.g > face.r && face.g > face.b + 0.03f, "level 2's button shows (green)",
                   face.g - face.b);
    findings.Check(Light(shot, 400, 315, 590, 345) > 80, "its number and name show (light pixels)",
                   Light(shot, 400, 315, 590, 345));
    // Above the bar the picture of its place: sky over the land, and no veil.
    const Pixel sky = shot.Mean(400, 184, 620, 198), land = shot.Mean(400, 290, 620, 304);
    findings.Check(sky.b > land.b + 0.1f, "level 2's place shows: sky over land (blue apart)",
                   sky.b - land.b);
    // The X: nothing of it in the top 80 rows, its caption below them.
    findings.Check(Light(shot, 1150, 0, 1280, 78) == 0, "the X is clear of the top band (light)",
                   Light(shot, 1150, 0, 1280, 78));
    findings.Check(Light(shot, 1180, 80, 1260, 150) > 20, "the X shows below it (light pixels)",
                   Light(shot, 1180, 80, 1260, 150));
    return findings.ExitStatus();
}
