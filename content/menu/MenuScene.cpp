#include "content/menu/MenuScene.h"

#include <cstdio>
#include <string>
#include <vector>

#include "content/level/LongLivedServices.h"
#include "content/level/Place.h"
#include "content/level/PlacePicture.h"
#include "content/menu/MenuArt.h"
#include "content/menu/MenuWidgets.h"
#include "content/menu/PanelCover.h"
#include "content/menu/RecordsPanel.h"
#include "content/menu/SettingsPanel.h"
#include "content/weapon/RifleModel.h"
#include "content/weapon/RifleTraits.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/Light.h"
#include "engine/render/components/MeshRenderer.h"
#include "game/core/AudioManager.h"
#include "game/core/GameData.h"
#include "game/core/PhysicsLayersAndTags.h"
#include "game/menu/LoadingScreen.h"
#include "game/menu/MainMenu.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using W = MenuWidgets;
namespace math = engine::math;

// Where the rifles stand in front of the camera.
constexpr Vector3 kStage{0.0f, 0.0f, 0.0f};
constexpr Vector3 kEye{0.0f, 0.18f, -1.9f};
// Canvas units from the top that a top banner may cover (50 dp, with room to spare).
constexpr float kTopBannerBand = 80.0f;

// Writes straight into the active render settings; fields not named here keep the values they had.
void Stage(engine::Scene& scene) {
    engine::RenderSettings& sky = engine::RenderSettings::Active();
    sky.ambientLight = Color(0.38f, 0.38f, 0.42f);
    sky.skyTopColor = Color::Hex(0x1B2A44);
    sky.skyHorizonColor = Color::Hex(0xC77B45);
    sky.skyGroundColor = Color::Hex(0x241B18);
    sky.fog = false;

    GameObject& eye = scene.Create("Main Camera");
    eye.SetTag(Tags::MainCamera);
    eye.transform().SetPosition(kEye);
    eye.transform().SetRotation(math::LookRotation(kStage - kEye));
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.fieldOfView = 40.0f;
    camera.nearClipPlane = 0.05f;
    camera.farClipPlane = 50.0f;
    camera.clearFlags = engine::CameraClearFlags::Sky;
    // MenuWidgets puts its elements on the UI layer, so this camera draws the rifles and leaves
    // the widgets out.
    camera.cullingMask = ~Layers::Mask(Layers::UI);
    eye.AddComponent<engine::AudioListener>();

    GameObject& key = scene.Create("Key Light");
    key.transform().SetRotation(math::Euler(35.0f, 35.0f, 0.0f));
    auto& light = key.AddComponent<engine::Light>();
    light.type = engine::LightType::Directional;
    light.color = Color::Hex(0xFFE6C8);
    light.intensity = 1.2f;
}

// The turn the menu's turntable tween repeats every second.
const engine::Quaternion& TurntableStep() {
    // Must equal the turn the menu applies to each pivot. The stand is tilted to suit this axis,
    // so with a different step the rifle would wobble instead of turning level.
    static const engine::Quaternion step = math::Euler(-90.0f, -90.0f, 90.0f);
    return step;
}

// What a hunter compares two rifles by, one line each.
std::string StatsOf(const RifleTraits& traits) {
    char text[256];
    const float low = traits.zoomFOV.empty() ? 1.0f : MagnificationOf(traits.zoomFOV.front());
    const float high = traits.zoomFOV.empty() ? 1.0f : MagnificationOf(traits.zoomFOV.back());
    std::snprintf(text, sizeof text,
                  "Scope  %.1fx to %.1fx\nMuzzle speed  %.0f m/s\nDamage  %d per hit\n"
                  "Magazine  ",
                  static_cast<double>(low), static_cast<double>(high),
                  static_cast<double>(traits.muzzleVelocity), traits.damage);
    std::string stats = text;
    AppendLoad(stats, traits.clipSize, kChamberRounds);
    return stats + " rounds";
}

// One rifle on the turntable. The menu spins `pivot` by the same step again and again,
// which turns it about the step's own axis; the stand tilts that axis upright and the
// rifle stands on it, so the player sees a rifle turning on a level plate.
GameObject& RifleOnTurntable(GameObject& parent, const RifleTraits& traits, const char* caption) {
    const engine::Quaternion& step = TurntableStep();
    const Vector3 axis =
        math::Normalize(Vector3(step.x, step.y, step.z) * (step.w < 0 ? -1.f : 1.f));
    engine::Scene& scene = parent.scene();

    GameObject& stand = scene.Create(traits.name + " Stand");
    stand.transform().SetParent(&parent.transform(), false);
    stand.transform().SetLocalPosition(kStage);
    stand.transform().SetLocalRotation(math::FromToRotation(axis, math::kUp));

    GameObject& pivot = scene.Create(traits.name);
    pivot.transform().SetParent(&stand.transform(), false);

    GameObject& rifle = scene.Create(traits.name + " Model");
    rifle.transform().SetParent(&pivot.transform(), false);
    rifle.transform().SetLocalRotation(math::FromToRotation(math::kUp, axis));
    // The rifle alone: the hands belong to the first-person view.
    const RifleModel model(traits, RifleModel::Hands::Bare);
    auto material = engine::Material::Create();
    material->name = traits.name;
    const float length = traits.stockLength + traits.receiverLength + traits.barrelLength;
    auto part = [&](const char* name, const engine::MeshPtr& mesh, const Vector3& at) {
        GameObject& go = scene.Create(name);
        go.transform().SetParent(&rifle.transform(), false);
        // Centred on the pivot, so the rifle turns about its middle.
        go.transform().SetLocalPosition(at +
                                        Vector3(0.0f, 0.0f, traits.stockLength - length * 0.5f));
        auto& r = go.AddComponent<engine::MeshRenderer>();
        r.mesh = mesh;
        r.sharedMaterial = material;
    };
    part("Body", model.body, Vector3(0.0f));
    part(RifleModel::kBolt, model.bolt, model.boltPivot);
    part(RifleModel::kMagazine, model.magazine, model.magazineSeat);

    // The caption and the stats follow the model in and out of view.
    W::Label(pivot, "Caption", {{0.5f, 1.0f}, {0.0f, -120.0f}, {800, 50}}, caption, 34);
    W::Label(pivot, "Stats", {{1.0f, 0.5f}, {-40.0f, 10.0f}, {400, 240}}, StatsOf(traits), 26,
             engine::TextAnchor::MiddleLeft);
    pivot.SetActive(false);
    return pivot;
}

void MainPanel(GameObject& canvas, MainMenu& menu) {
    GameObject& panel = W::Panel(canvas, "MainMenuPanel", Color::Clear());
    menu.MainMenuPanel = &panel;
    engine::Image& logo =
        W::Picture(panel, "Logo", {{0.5f, 1.0f}, {0.0f, -40.0f}, {220, 220}}, MenuArt::Logo());
    logo.sprite.uv = {0.0f, 0.0f, 0.5f, 1.0f};
    W::Label(panel, "Title", {{0.5f, 1.0f}, {0.0f, -262.0f}, {800, 70}}, "RIDGELINE", 60);

    auto bind = [&menu](engine::Button& button, void (MainMenu::*action)()) {
        button.onClick.AddListener(&menu, [&menu, action] { (menu.*action)(); });
    };
    bind(W::Button(panel, "PlayButton", {{0.5f, 0.5f}, {0.0f, -40.0f}, {340, 88}}, "PLAY",
                   W::kAccent, 40),
         &MainMenu::Play);
    bind(W::Button(panel, "SettingsButton", {{0.5f, 0.5f}, {-180.0f, -150.0f}, {220, 60}},
                   "Settings"),
         &MainMenu::ShowSettings);
    bind(W::Button(panel, "RecordsButton", {{0.5f, 0.5f}, {60.0f, -150.0f}, {220, 60}}, "Records"),
         &MainMenu::ShowRecords);
    engine::Button& rate =
        W::Button(panel, "RateUsButton", {{0.5f, 0.5f}, {-180.0f, -225.0f}, {220, 60}}, "Rate Us");
    bind(rate, &MainMenu::RateUs);
    menu.RateUsButton = &rate;
    engine::Button& more = W::Button(panel, "MoreGamesButton",
                                     {{0.5f, 0.5f}, {60.0f, -225.0f}, {220, 60}}, "More Games");
    bind(more, &MainMenu::MoreGames);
    menu.MoreGamesButton = &more;

    engine::Button& sound =
        W::Button(panel, "SoundButton", {{0.5f, 0.5f}, {230.0f, -187.0f}, {96, 96}}, "");
    engine::Image* icon = sound.GetComponent<engine::Image>();
    icon->sprite = AudioManager::isSoundOn ? MenuArt::SoundOn() : MenuArt::SoundOff();
    icon->preserveAspect = true;
    // The icon in its own colours, light on the dark land: the off icon's red cross
    // stays readable (a tint of the button colour darkened it to brown on brown).
    icon->color = W::kText;
    bind(sound, &MainMenu::SoundToggle);
    menu.SoundButton = &sound;
    menu.SoundOn = MenuArt::SoundOn();
    menu.SoundOff = MenuArt::SoundOff();
}

void WeaponSelection(GameObject& canvas, MainMenu& menu) {
    GameObject& panel = W::Panel(canvas, "WeaponSelection", Color::Clear());
    menu.WeaponSelection = &panel;
    W::Label(panel, "Title", {{0.5f, 1.0f}, {0.0f, -40.0f}, {800, 60}}, "Choose Your Rifle", 46);
    menu.Weapon = {&RifleOnTurntable(panel, HuntingRifleTraits(), "Hunting Rifle"),
                   &RifleOnTurntable(panel, LongRangeRifleTraits(), "Long-Range Rifle")};

    engine::Button& back =
        W::Button(panel, "BackButton", {{0.0f, 0.0f}, {40.0f, 40.0f}, {200, 64}}, "Back");
    back.cancel = true;
    back.onClick.AddListener(&menu, [&menu] { menu.WeaponSelectionBack(); });
    engine::Button& next = W::Button(panel, "ChangeWeaponButton",
                                     {{0.5f, 0.0f}, {0.0f, 40.0f}, {240, 64}}, "Next Rifle");
    next.onClick.AddListener(&menu, [&menu] { menu.ChangeWeapon(); });
    engine::Button& select =
        W::Button(panel, "SelectWeaponButton", {{1.0f, 0.0f}, {-40.0f, 40.0f}, {240, 76}}, "Select",
                  W::kAccent, 36);
    select.onClick.AddListener(&menu, [&menu] { menu.SelectWeapon(); });
    menu.PlayButton = select.GetComponent<engine::UIRect>();
    panel.SetActive(false);
    // Added while hidden, so building the menu does not hide the main panel.
    panel.AddComponent<PanelCover>().covered = menu.MainMenuPanel;
}

// A level's tile on the level selection: the picture of its place over a bar with
// its number and name; locked, a veil with the padlock lies over the whole tile.
constexpr Vector2 kTile{236.0f, 172.0f};
constexpr Vector2 kTilePicture{236.0f, 132.0f};  // 16:9, the bar below it

void LevelSelection(GameObject& canvas, MainMenu& menu) {
    GameObject& panel = W::Panel(canvas, "SelectionPanel", W::kPanel);
    menu.SelectionPanel = &panel;
    W::Label(panel, "Title", {{0.5f, 1.0f}, {0.0f, -50.0f}, {800, 60}}, "Choose A Level", 46);
    const int levels = GameData::kLevelCount;
    const float gap = 22.0f;
    for (int i = 0; i < levels; ++i) {
        // Four in the first row, three centred under them.
        const int row = i < 4 ? 0 : 1;
        const int inRow = row == 0 ? 4 : levels - 4;
        const int column = row == 0 ? i : i - 4;
        const float x = (column - (inRow - 1) * 0.5f) * (kTile.x + gap);
        const float y = row == 0 ? 96.0f : -96.0f;
        const std::string name = "Level" + std::to_string(i + 1);
        engine::Button& button =
            W::Button(panel, name.c_str(), {{0.5f, 0.5f}, {x, y}, kTile}, "", W::kPlain);
        button.onClick.AddListener(&menu, [&menu, i] {
            // Covers the three-second wait and the load.
            if (menu.LoadingPanel) menu.LoadingPanel->SetActive(true);
            menu.SelectLevel(i);
        });
        GameObject& tile = button.gameObject();
        W::Picture(tile, "Picture", {{0.5f, 1.0f}, {0.0f, 0.0f}, kTilePicture},
                   PlacePicture::For(i, static_cast<int>(kTilePicture.x),
                                     static_cast<int>(kTilePicture.y)));
        W::Label(tile, "Caption",
                 {{0.0f, 0.0f}, {12.0f, 0.0f}, {kTile.x - 16.0f, kTile.y - kTilePicture.y}},
                 std::to_string(i + 1) + "  " + Place::For(i).name, 22,
                 engine::TextAnchor::MiddleLeft);
        // The lock icon of the level is the veil; the padlock sits on it.
        engine::Image& veil = W::Picture(tile, "Lock", {{0.5f, 0.5f}, {0.0f, 0.0f}, kTile},
                                         engine::Sprite{}, Color::Hex(0x0B0E12, 0.62f));
        veil.raycastTarget = false;
        W::Picture(veil.gameObject(), "Padlock", {{0.5f, 0.5f}, {0.0f, 12.0f}, {64, 64}},
                   MenuArt::Lock(), Color::Hex(0xF2C14E));
        menu.LoockedStatus.push_back(&veil.gameObject());
    }
    engine::Button& back =
        W::Button(panel, "HomeButton", {{0.0f, 0.0f}, {40.0f, 40.0f}, {200, 64}}, "Back");
    back.onClick.AddListener(&menu, [&menu] { menu.Home(); });
    // Below the band a top banner takes, so the X is never under an ad.
    engine::Button& close = W::Button(panel, "BackSelectionButton",
                                      {{1.0f, 1.0f}, {-30.0f, -kTopBannerBand}, {64, 64}}, "X");
    close.cancel = true;
    close.onClick.AddListener(&menu, [&menu] {
        menu.BackSelection();
        // The weapon selection hid the main panel on the way here; without it the
        // player would be left on an empty screen.
        if (menu.MainMenuPanel) menu.MainMenuPanel->SetActive(true);
    });
    panel.SetActive(false);
    // Whichever way the player arrives (Select, or "Next Level" from a hunt), the level
    // selection is the one screen on show.
    panel.AddComponent<PanelCover>().covered = menu.MainMenuPanel;
}

// Short lessons a new hunter needs, shown while a level starts.
const std::vector<std::string>& HuntingTips() {
    static const std::vector<std::string> tips = {
        "Aim for the head: a head hit deals three times the damage.",
        "Far shots drop: hold a little high past 300 m, and more with the wind.",
        "Hold your breath (Left Shift) and the scope steadies.",
        "Angry animals charge. Keep them beyond 3 m or the hunt is over.",
        "Longer shots score more: past 500 m every kill counts double.",
        "Wind pushes the bullet: the dial shows where it blows to.",
        "Lost them? HINT points an arrow at an animal for ten seconds.",
    };
    return tips;
}

// The loading screen's picture of the place, in pixels and canvas units alike.
constexpr Vector2 kPoster{640.0f, 360.0f};

GameObject& LoadingPanel(GameObject& canvas, MainMenu& menu) {
    GameObject& panel = W::Panel(canvas, "LoadingPanel", W::kSolid);
    panel.SetActive(false);
    auto& screen = panel.AddComponent<LoadingScreen>();
    screen.menu = &menu;
    screen.title = W::Label(panel, "Title", {{0.5f, 1.0f}, {0.0f, -36.0f}, {1000, 60}}, "", 44);
    screen.picture = W::Picture(panel, "Place", {{0.5f, 0.5f}, {0.0f, 40.0f}, kPoster}, {});
    screen.tip = W::Label(panel, "Tip", {{0.5f, 0.0f}, {0.0f, 110.0f}, {1000, 50}}, "", 26);
    screen.progress = W::Bar(panel, "Progress", {{0.5f, 0.0f}, {0.0f, 60.0f}, {640, 14}});
    W::Label(panel, "Text", {{0.5f, 0.0f}, {0.0f, 20.0f}, {640, 36}}, "Loading the hunt...", 22);
    for (int level = 0; level < GameData::kLevelCount; ++level)
        screen.levelNames.emplace_back(Place::For(level).name);
    screen.pictureOf = [](int level) {
        return PlacePicture::For(level, static_cast<int>(kPoster.x), static_cast<int>(kPoster.y));
    };
    screen.tips = HuntingTips();
    return panel;
}

}  // namespace

void MenuScene::PrepareArt() {
    PlacePicture::Prepare(static_cast<int>(kTilePicture.x), static_cast<int>(kTilePicture.y));
}

void MenuScene::Build(engine::Scene& scene) {
    LongLivedServices::EnsureIn(scene);
    Stage(scene);

    GameObject& canvas = W::Canvas(scene, "MenuCanvas");
    auto& menu = canvas.AddComponent<MainMenu>();
    menu.gamedata = GameData::Shared();
    MainPanel(canvas, menu);
    WeaponSelection(canvas, menu);
    LevelSelection(canvas, menu);
    menu.SettingsPanel = &SettingsPanel::Create(canvas);
    menu.RecordsPanel = &RecordsPanel::Create(canvas);
    // After the level selection, so it is drawn over it.
    menu.LoadingPanel = &LoadingPanel(canvas, menu);
}

}  // namespace content
