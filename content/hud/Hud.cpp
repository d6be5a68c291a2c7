#include "content/hud/Hud.h"

#include "content/hud/BannerClearance.h"
#include "content/hud/BannerRest.h"
#include "content/hud/BreathButton.h"
#include "content/hud/HintArrowPose.h"
#include "content/hud/HudPanels.h"
#include "content/hud/HudReadouts.h"
#include "content/hud/HudStyle.h"
#include "content/hud/HudWidgets.h"
#include "content/hud/WindArrows.h"
#include "content/menu/SettingsPanel.h"
#include "content/weapon/RifleTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/resources/Material.h"
#include "engine/render/tools/MeshBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/core/GameData.h"
#include "game/core/PhysicsLayersAndTags.h"
#include "game/level/Hint.h"
#include "game/level/LevelManager.h"
#include "game/level/ScoreManager.h"
#include "game/level/TouchButtons.h"
#include "game/level/UIEvents.h"
#include "game/weapon/GunHanddle.h"

namespace content {
namespace {

using W = HudWidgets;
using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::Transform;

// The hint arrow: a small cone floating above the reticle that turns toward an animal.
GameObject& HintArrow(engine::Scene& scene, engine::Camera& eye) {
    GameObject& arrow = scene.Create("Arrow");
    arrow.SetActive(false);
    arrow.transform().SetParent(&eye.transform(), false);
    auto& pose = arrow.AddComponent<HintArrowPose>();
    arrow.transform().SetLocalPosition(pose.place);
    GameObject& needle = scene.Create("ArrowNeedle");
    needle.transform().SetParent(&arrow.transform(), false);
    // A flat head and shaft along +z (the cone is built along +y, so its z is what
    // ends up as the arrow's thickness), unlit so that the sun behind it never darkens
    // it into a blot.
    engine::MeshBuilder b;
    const engine::Quaternion alongZ = engine::math::Euler(90.0f, 0.0f, 0.0f);
    b.AddCone(
        0.055f, 0.1f, 12,
        {engine::math::TRS({0.0f, 0.0f, 0.06f}, alongZ, {1.0f, 1.0f, 0.3f}), HudStyle::Accent()});
    b.AddBox(
        {0.035f, 0.015f, 0.12f},
        {engine::math::TRS({0.0f, 0.0f, -0.045f}, engine::math::kIdentity, engine::Vector3(1.0f)),
         HudStyle::Accent()});
    auto& r = needle.AddComponent<engine::MeshRenderer>();
    r.mesh = b.Build("HintArrow");
    r.sharedMaterial = engine::Material::Create(Color::White(), false);
    r.sharedMaterial->name = "HintArrow";
    pose.eye = eye;
    pose.needle = needle.transform();
    pose.wideFieldOfView = kHuntingViewFieldOfView;
    arrow.AddComponent<Hint>();
    return arrow;
}

// The touch buttons at the lower right and the hint under the pause button: one group,
// images first and texts after them, so the group costs two draws. The scope's exit
// is among them (UIEvents shows it while zoomed).
void TouchControls(Transform& group, UIEvents& ui, const Hud::Parts& parts) {
    UIEvents* events = &ui;
    GunHanddle* guns = parts.guns.Get();
    const W::Place hint{W::kTopRight, W::kTopRight, {-24, -124}, {84, 84}};
    const W::Place fire{W::kBottomRight, W::kBottomRight, {-40, 40}, {170, 170}};
    const W::Place scope{W::kBottomRight, W::kBottomRight, {-226, 40}, {112, 112}};
    const W::Place reload{W::kBottomRight, W::kBottomRight, {-40, 226}, {120, 84}};
    const W::Place breath{W::kBottomRight, W::kBottomRight, {-226, 168}, {112, 84}};
    const W::Place exit{W::kBottomRight, W::kBottomRight, {-226, 264}, {112, 56}};

    W::ButtonAt(group, "HintButton", hint, HudStyle::Button(), events, [events] {
        W::Click();
        events->Hint();
    });
    W::ButtonAt(group, "FireButton", fire, HudStyle::Accent(), events, [guns] {
        if (guns) guns->Shoot();
    });
    W::ButtonAt(group, "ScopeButton", scope, HudStyle::Button(), events, [guns] {
        if (guns) guns->ZoomToggle();
    });
    W::ButtonAt(group, "ReloadButton", reload, HudStyle::Button(), events, [guns] {
        if (guns) guns->Reload();
    });
    GameObject& breathObject = W::Element(group, "BreathButton", breath);
    W::Block(breathObject, HudStyle::Button());
    auto& hold = breathObject.AddComponent<BreathButton>();
    hold.button = breathObject.AddComponent<engine::Button>();
    hold.guns = parts.guns;
    GameObject& leave =
        W::ButtonAt(group, "ZoomerToggleButton", exit, HudStyle::Button(), events, [guns] {
            if (guns) guns->HideZoomer();
        }).gameObject();
    W::Label(leave.transform(), "Text", {W::kCentre, W::kCentre, {0, 0}, exit.size}, "EXIT",
             HudStyle::kSmallText);
    leave.SetActive(false);
    ui.ZoomerToggleButton = leave;

    W::Label(group, "FireText", fire, "FIRE", HudStyle::kLargeText);
    W::Label(group, "HintText", hint, "HINT", HudStyle::kSmallText);
    W::Label(group, "ScopeText", scope, "SCOPE", HudStyle::kSmallText);
    W::Label(group, "ReloadText", reload, "RELOAD", HudStyle::kSmallText);
    W::Label(group, "BreathText", breath, "BREATH", HudStyle::kSmallText);
}

// The pause button and the hunt counter at the top right.
void PauseAndCounter(Transform& area, UIEvents& ui, Hud::Built& built) {
    UIEvents* events = &ui;
    const W::Place pause{W::kTopRight, W::kTopRight, {-24, -24}, {84, 84}};
    const W::Place hunts{W::kTopRight, W::kTopRight, {-124, -24}, {230, 84}};
    W::ButtonAt(area, "PauseButton", pause, HudStyle::Button(), events,
                [events] { events->Pause(); });
    W::Block(W::Element(area, "HuntsBack", hunts), HudStyle::Panel(), false);
    W::Label(area, "PauseText", pause, "II", HudStyle::kLargeText);
    built.pigsHitCount =
        W::Label(area, "PigsHitCount", {W::kTopRight, W::kTopRight, {-136, -24}, {210, 84}},
                 "Total Hunts:\n0", HudStyle::kSmallText, TextAnchor::MiddleRight);
}

// Ammo, wind and range, and the scope's magnification and zoom bar at the left edge.
void Readouts(Transform& area, GameObject& canvasObject, UIEvents& ui, const Hud::Parts& parts) {
    auto& readouts = canvasObject.AddComponent<HudReadouts>();
    readouts.guns = parts.guns;
    readouts.view = parts.eye;
    readouts.weather = parts.weather;
    readouts.events = ui;

    GameObject& dial =
        W::Element(area, "WindDial", {W::kTopLeft, W::kTopLeft, {24, -118}, {64, 64}});
    W::Block(dial, HudStyle::Panel(), false).sprite = WindArrows::Dial();
    GameObject& arrow =
        W::Element(dial.transform(), "WindArrow", {W::kCentre, W::kCentre, {0, 0}, {52, 52}});
    auto& arrowImage = W::Block(arrow, HudStyle::Accent(), false);
    arrowImage.sprite = WindArrows::Arrow(0.0f);
    readouts.windDial = dial.GetComponent<engine::UIRect>();
    readouts.windArrow = arrowImage;
    readouts.wind = W::Label(area, "Wind", {W::kTopLeft, W::kTopLeft, {100, -118}, {260, 64}},
                             "WIND 0.0 m/s", HudStyle::kSmallText, TextAnchor::MiddleLeft);
    readouts.ammo = W::Label(area, "Ammo", {W::kTopRight, W::kTopRight, {-24, -220}, {360, 36}},
                             "MAG", HudStyle::kSmallText, TextAnchor::MiddleRight);
    // At the top edge of the view, clear of the reticle and of what it holds over.
    readouts.range = W::Label(area, "Range", {W::kTop, W::kTop, {0, -20}, {300, 34}}, "RANGE ---",
                              HudStyle::kSmallText);

    // Shown while zoomed, however the zoom came (HudReadouts), and by UIEvents' steps.
    GameObject& scopeGroup = W::Stretched(area, "Scope");
    readouts.magnification =
        W::Label(scopeGroup.transform(), "Magnification", {W::kLeft, W::kLeft, {60, 40}, {140, 36}},
                 "1.0x", HudStyle::kSmallText, TextAnchor::MiddleLeft);
    scopeGroup.SetActive(false);
    GameObject& zoomer = W::Element(area, "Zoomer", {W::kLeft, W::kLeft, {28, 0}, {20, 240}});
    // A light track: the bar sits on the scope's black mask.
    W::Block(zoomer, Color(1.0f, 1.0f, 1.0f, 0.3f), false);
    auto& slider = zoomer.AddComponent<engine::Slider>();
    slider.direction = engine::Slider::Direction::BottomToTop;
    slider.interactable = false;  // it shows the scope; the scope button steps it
    GameObject& fill = W::Element(zoomer.transform(), "Fill", {.size = {0, 0}});
    W::Block(fill, HudStyle::Accent(), false);
    slider.fillRect = fill.GetComponent<engine::UIRect>();
    zoomer.SetActive(false);
    readouts.scopeGroup = scopeGroup;
    readouts.zoomBar = slider;
    ui.Scope = scopeGroup;
    ui.Zoomer = slider;
}

// The mission banner: slides up from below on every kill to rest above the controls'
// row and any bottom ad banner (BannerClearance lifts UIEvents::bannerRestY).
void MissionBanner(Transform& area, UIEvents& ui, Hud::Built& built) {
    GameObject& banner =
        W::Element(area, "MissionStats", {W::kBottom, W::kCentre, {0, -120}, {560, 96}});
    W::Block(banner, HudStyle::Panel(), false);
    banner.AddComponent<BannerRest>();
    engine::Text& stats = W::Words(W::Stretched(banner.transform(), "StatsText"),
                                   "Find The Targets And Shoot Them All", HudStyle::kSmallText);
    built.statsText = stats;
    banner.SetActive(false);
    ui.MissionStats = banner.GetComponent<engine::UIRect>();
    ui.statsText = stats;
}

void WirePanels(UIEvents& ui, const HudPanels::Built& panels, Hud::Built& built) {
    ui.PausePanel = panels.pause;
    ui.GameOver = panels.failed;
    ui.Score = panels.failedScore;
    ui.Rank = panels.failedRank;
    ui.GameOverVisit = panels.failedVisit;
    ui.LevelCompletedScore = panels.completeScore;
    ui.LevelCompletedRank = panels.completeRank;
    ui.LevelCompletedDistance = panels.completeDistance;
    ui.LevelCompletedPanel = panels.complete;
    ui.WatchRewardedPanel = panels.offer;
    built.pausePanel = panels.pause;
    built.settingsSlot = panels.settingsSlot;
    if (panels.pause && panels.settingsSlot)
        SettingsPanel::AddToPausePanel(*panels.pause, *panels.settingsSlot);
}

}  // namespace

Hud::Built Hud::Build(engine::Scene& scene, const Parts& parts) {
    Built built;
    GameObject& canvasObject = scene.Create("HUD");
    canvasObject.SetLayer(Layers::UI);
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.referenceResolution = {1280.0f, 720.0f};
    // Every screen, the settings screen's two columns above all, is laid out for the
    // whole 1280 x 720 area: a window narrower than 16:9 must still show all of it.
    canvas.screenMatchMode = engine::Canvas::ScreenMatchMode::Expand;
    Transform& root = canvasObject.transform();
    auto& ui = canvasObject.AddComponent<UIEvents>();
    built.events = ui;

    // The hunt's HUD, in the area between the ad banners.
    GameObject& play = W::Stretched(root, "Play");
    GameObject& safeArea = W::Stretched(play.transform(), "SafeArea");
    Transform& area = safeArea.transform();
    GameObject& touch = W::Stretched(area, "TouchControls");
    TouchControls(touch.transform(), ui, parts);
    PauseAndCounter(area, ui, built);
    Readouts(area, canvasObject, ui, parts);
    MissionBanner(area, ui, built);
    built.play = play;
    built.touchControls = touch;
    // The buttons a finger needs and a mouse cannot reach show by the latest input.
    auto& touchButtons = canvasObject.AddComponent<TouchButtons>();
    touchButtons.buttons.emplace_back(&touch);
    built.touchButtons = touchButtons;
    built.safeArea = safeArea.GetComponent<engine::UIRect>();
    auto& clearance = canvasObject.AddComponent<BannerClearance>();
    clearance.area = built.safeArea;
    clearance.events = ui;
    built.clearance = clearance;

    // The damage overlay covers the whole screen, under the panels.
    GameObject& damage = W::Stretched(root, "Damage");
    ui.Damage = W::Block(damage, HudStyle::Damage(), false);
    damage.SetActive(false);

    WirePanels(ui, HudPanels::Build(root, ui), built);
    ui.data = GameData::Shared();
    if (parts.eye) ui.Arrow = HintArrow(scene, *parts.eye);
    return built;
}

void Hud::Wire(const Built& hud, LevelManager& level, ScoreManager& score) {
    level.StatsText = hud.statsText;
    level.PigsHitCount = hud.pigsHitCount;
    score.skin = HudStyle::GuiSkin();
    if (hud.clearance) hud.clearance->score = &score;
    if (hud.events) {
        hud.events->scores = &score;
        score.shownWith = &hud.events->gameObject();
    }
}

}  // namespace content
