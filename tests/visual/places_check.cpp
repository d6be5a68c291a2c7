// The seven places in a real window, each at its first frame: as the player sees it,
// and drawn again in one plain light (a flat sky, no haze, clouds or shadows, the
// same sun), so what is left to tell them apart is the land itself. Checks that each
// place's skyline (where the land meets the flat sky) differs from every other's.
// With --zoom it also leaves a frame through the scope at its deepest on the animal
// the marksman picks, for a person to look at. Arguments: a folder for the pictures
// [--zoom]; exit 1 on a failure.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#define VISUAL_ENGINE_DECODER
#include "Screenshot.h"
#include "WindowRenderer.h"

#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/components/Light.h"
#include "game/bot/Marksman.h"
#include "game/core/GameData.h"
#include "game/menu/MainMenu.h"
#include "game/weapon/Gun.h"
#include "game/weapon/GunHanddle.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLevels = 7;
const engine::Color kFlatSky = engine::Color::Hex(0xFF00FF);

// Every place under one light: what differs afterwards is the land and what grows on it.
void PlainLight() {
    engine::RenderSettings& sky = engine::RenderSettings::Active();
    sky.skyTopColor = sky.skyHorizonColor = sky.skyGroundColor = kFlatSky;
    sky.sunGlow = 0.0f;
    sky.sunDiscSize = 0.0f;
    sky.cloudCover = 0.0f;
    sky.fog = false;
    sky.shadows = false;
    sky.ambientLight = engine::Color(0.5f, 0.5f, 0.5f);
    for (engine::Light* light : engine::FindObjectsOfType<engine::Light>()) {
        if (light->type != engine::LightType::Directional) continue;
        light->color = engine::Color::White();
        light->intensity = 0.8f;
        light->transform().SetRotation(engine::math::Euler(50.0f, 30.0f, 0.0f));
    }
}

// Turns the marksman loose until the scope is up and it has tracked an animal for a
// moment, then steps the scope to its deepest level and holds the view there.
void ZoomOnAnAnimal(engine::Engine& eng) {
    auto rigs = engine::FindObjectsOfType<GunHanddle>();
    if (rigs.empty()) return;
    GunHanddle& rig = *rigs.front();
    auto& bot = rig.gameObject().AddComponent<Marksman>();
    auto zoomed = [] {
        for (Gun* g : engine::FindObjectsOfType<Gun>())
            if (g->Active && g->Zooming && g->IndexZoom >= 1) return true;
        return false;
    };
    for (int i = 0; i < 900 && !zoomed(); ++i) eng.Frame(1.0 / 60.0);
    for (int i = 0; i < 20; ++i) eng.Frame(1.0 / 60.0);
    bot.SetEnabled(false);
    for (int i = 0; i < 5; ++i) {
        rig.ZoomAdjust(1);
        for (int f = 0; f < 8; ++f) eng.Frame(1.0 / 60.0);
    }
    for (int i = 0; i < 20; ++i) eng.Frame(1.0 / 60.0);
}

bool Render(const fs::path& folder, bool zoom) {
    const fs::path data =
        fs::temp_directory_path() / ("ridgeline-places-" + std::to_string(::getpid()));
    fs::create_directories(data);
    engine::Engine eng;
    eng.platform().SetDataFolder(data);
    eng.config().Set("ads.pingHost", "127.0.0.1");
    eng.config().Set("actionCamera.enabled", false);
    engine::RenderSubsystem* render = visual::OpenWindowRenderer(eng, 1280, 720, "places_check");
    if (!render) return false;
    content::RegisterScenes(eng.scenes());
    bool ok = true;
    for (int level = 0; level < kLevels && ok; ++level) {
        MainMenu::SelectedLevel = level;
        GameData::Shared()->MaxPigs = GameData::kFirstWave;
        eng.scenes().LoadScene(content::SceneIndex::Hunting);
        eng.scenes().ProcessPendingLoads();
        for (int i = 0; i < 9; ++i) eng.Frame(1.0 / 60.0);
        const std::string n = std::to_string(level);
        ok = visual::SaveAfterFrames(eng, *render, folder / ("place" + n + ".png"), "places_check");
        PlainLight();
        ok = ok && visual::SaveAfterFrames(eng, *render, folder / ("place" + n + "-plain.png"),
                                           "places_check");
        if (ok && zoom) {
            eng.scenes().LoadScene(content::SceneIndex::Hunting);
            eng.scenes().ProcessPendingLoads();
            ZoomOnAnAnimal(eng);
            ok = visual::SaveAfterFrames(eng, *render, folder / ("place" + n + "-zoom.png"),
                                         "places_check");
        }
    }
    fs::remove_all(data);
    return ok;
}

// Per column, the first row from the top that is no longer the flat sky. The HUD
// keeps to the corners and the crosshair to the middle, so only the clear columns
// count (the rest read -1).
std::vector<int> Skyline(const visual::Screenshot& shot) {
    std::vector<int> line(static_cast<size_t>(shot.width()), -1);
    for (int x = 220; x < 900; ++x) {
        if (x > 600 && x < 680) continue;
        for (int y = 0; y < shot.height(); ++y) {
            const visual::Pixel p = shot.At(x, y);
            if (std::abs(p.r - kFlatSky.r) + std::abs(p.g - kFlatSky.g) +
                    std::abs(p.b - kFlatSky.b) >
                0.15f) {
                line[static_cast<size_t>(x)] = y;
                break;
            }
        }
    }
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "--zoom") != 0)) {
        std::fprintf(stderr, "usage: places_check FOLDER [--zoom]\n");
        return 2;
    }
    const fs::path folder = argv[1];
    fs::create_directories(folder);
    if (!Render(folder, argc == 3)) return 1;

    visual::Findings findings;
    std::vector<std::vector<int>> skylines;
    for (int level = 0; level < kLevels; ++level) {
        visual::Screenshot plain;
        const std::string png =
            (folder / ("place" + std::to_string(level) + "-plain.png")).string();
        if (!plain.Load("places_check", png.c_str())) return 1;
        skylines.push_back(Skyline(plain));
        int sky = 0;
        for (int y : skylines.back()) sky += y > 0;
        findings.Check(
            sky > 400,
            ("place " + std::to_string(level + 1) + ": land under a flat sky (columns)").c_str(),
            sky);
    }
    for (int a = 0; a < kLevels; ++a)
        for (int b = a + 1; b < kLevels; ++b) {
            double sum = 0.0;
            int n = 0;
            for (size_t x = 0; x < skylines[a].size(); ++x) {
                if (skylines[a][x] < 0 || skylines[b][x] < 0) continue;
                sum += std::abs(skylines[a][x] - skylines[b][x]);
                ++n;
            }
            const double apart = n ? sum / n : 0.0;
            findings.Check(apart > 8.0,
                           ("places " + std::to_string(a + 1) + " and " + std::to_string(b + 1) +
                            ": skylines apart (mean pixels)")
                               .c_str(),
                           apart);
        }
    return findings.ExitStatus();
}
