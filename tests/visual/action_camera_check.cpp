// The kill's film in a real window: while the bullet camera has the view the HUD is
// gone (its fire button among it), and it is back once the view returns to the
// rifle. The marksman plays the hunting scene with the touch buttons on, so the HUD
// has a large orange mark to look for. Argument: the folder for the screenshots;
// exit 1 on a failure.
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
#include "engine/render/components/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/bot/Marksman.h"
#include "game/level/UIEvents.h"
#include "game/weapon/actioncam/AS_ActionCamera.h"

namespace {

namespace fs = std::filesystem;
using visual::Pixel;

constexpr const char* kChecker = "action_camera_check";

bool Orange(Pixel p) {
    return p.r > 0.6f && p.g > 0.25f && p.g < 0.6f && p.b < 0.25f;
}

// The fire button (170 high, 40 above the bottom edge with no banner), as the HUD
// lays it out at 1280 x 720.
constexpr int kFireX0 = 1090, kFireX1 = 1220, kFireY0 = 720 - 40 - 170 + 10, kFireY1 = kFireY0 + 50;

bool HudShown() {
    const UIEvents* hud = engine::FindObjectOfType<UIEvents>();
    const engine::Canvas* canvas = hud ? hud->GetComponent<engine::Canvas>() : nullptr;
    return canvas && canvas->enabled();
}

// Plays until `done` has held for `hold` frames in a row (at most `limit` frames).
template <typename F>
bool PlayUntil(engine::Engine& eng, F done, int hold, int limit) {
    int held = 0;
    for (int frame = 0; frame < limit; ++frame) {
        eng.Frame(1.0 / 60.0);
        held = done() ? held + 1 : 0;
        if (held >= hold) return true;
    }
    return false;
}

bool Render(const fs::path& folder) {
    const fs::path data =
        fs::temp_directory_path() / ("ridgeline-action-camera-" + std::to_string(::getpid()));
    fs::create_directories(data);
    bool ok = false;
    {
        engine::Engine eng;
        eng.platform().SetDataFolder(data);
        eng.config().Set("ads.pingHost", "127.0.0.1");
        // No banner moves the HUD and no full-screen ad covers the hunt.
        eng.config().Set("adNetwork.allUnits", nlohmann::json{{"fill", 0}});
        eng.config().Set("mediation.allUnits", nlohmann::json{{"fill", 0}});
        eng.config().Set("hud.touchControls", "always");
        engine::RenderSubsystem* render = visual::OpenWindowRenderer(eng, 1280, 720, kChecker);
        if (render) {
            content::RegisterScenes(eng.scenes());
            eng.scenes().LoadScene(content::SceneIndex::Hunting);
            eng.scenes().ProcessPendingLoads();
            Marksman::runStats = {};
            eng.scenes().activeScene().Create("Marksman").AddComponent<Marksman>();
            AS_ActionCamera* cam = engine::FindObjectOfType<AS_ActionCamera>();
            engine::Camera* eye = engine::Camera::main();
            auto filming = [&] {
                return cam && cam->cameraTemp && eye && !eye->enabled() && cam->MainCamera &&
                       cam->MainCamera->enabled();
            };
            if (!cam || !eye) {
                std::fprintf(stderr, "%s: the hunting scene has no action camera or eye\n",
                             kChecker);
            } else if (!PlayUntil(eng, filming, 10, 60 * 90)) {
                std::fprintf(stderr, "%s: no kill was filmed within 90 s of play\n", kChecker);
            } else if (auto shot = render->SaveScreenshot(folder / "film.png"); !shot) {
                std::fprintf(stderr, "%s: %s\n", kChecker, shot.error().c_str());
            } else if (!PlayUntil(
                           eng, [&] { return !filming() && eye->enabled() && HudShown(); }, 30,
                           60 * 30)) {
                std::fprintf(stderr, "%s: the view never came back to the rifle\n", kChecker);
            } else {
                ok = visual::SaveAfterFrames(eng, *render, folder / "back.png", kChecker);
            }
        }
    }
    fs::remove_all(data);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: action_camera_check FOLDER\n");
        return 2;
    }
    const fs::path folder = argv[1];
    fs::create_directories(folder);
    if (!Render(folder)) return 1;
    visual::Findings findings;
    visual::Screenshot film, back;
    if (!film.Load(kChecker, (folder / "film.png").c_str()) ||
        !back.Load(kChecker, (folder / "back.png").c_str()))
        return 1;
    const bool sized = film.width() == 1280 && film.height() == 720;
    findings.Check(sized, "the frames have the window's size (width)", film.width());
    if (!sized) return 1;
    const int area = (kFireX1 - kFireX0) * (kFireY1 - kFireY0);
    const int fireBack = back.Count(kFireX0, kFireY0, kFireX1, kFireY1, Orange);
    findings.Check(fireBack > area * 8 / 10, "back at the rifle the fire button shows (orange px)",
                   fireBack);
    const int fireFilm = film.Count(kFireX0, kFireY0, kFireX1, kFireY1, Orange);
    findings.Check(fireFilm < area / 50, "the film shows no fire button (orange px)", fireFilm);
    return findings.ExitStatus();
}
