#include "content/hud/Hud.h"

#include <functional>
#include <string>
#include <vector>

#include "content/hud/BannerRest.h"
#include "content/hud/BreathButton.h"
#include "content/hud/HudReadouts.h"
#include "content/hud/HudStyle.h"
#include "content/hud/SoundSwitch.h"
#include "content/menu/SettingsPanel.h"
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
#include "game/core/AudioManager.h"
#include "game/core/GameData.h"
#include "game/core/PhysicsLayersAndTags.h"
#include "game/level/Hint.h"
#include "game/level/LevelManager.h"
#include "game/level/ScoreManager.h"
#include "game/level/UIEvents.h"
#include "game/weapon/GunHanddle.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::Transform;
using engine::Vector2;

// Where an element sits in its parent: the anchor point, the element's own pivot on
// it, the offset (canvas units) and the size.
struct Place {
    Vector2 anchor{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 at{0.0f};
    Vector2 size{100.0f, 100.0f};
};

// Corners and edges, so the layout below reads like a sketch of the screen.
constexpr Vector2 kTopLeft{0.0f, 1.0f}, kTopRight{1.0f, 1.0f};
constexpr Vector2 kBottomRight{1.0f, 0.0f}, kBottom{0.5f, 0.0f};
constexpr Vector2 kLeft{0.0f, 0.5f}, kCentre{0.5f, 0.5f}, kTop{0.5f, 1.0f};

GameObject& Element(Transform& parent, const char* name, const Place& p) {
    GameObject& go = parent.gameObject().scene().Create(name);
    go.SetLayer(Layers::UI);
    go.transform().SetParent(&parent, false);
    auto& rect = go.AddComponent<engine::UIRect>();
    rect.SetAnchors(p.anchor, p.anchor);
    rect.pivot = p.pivot;
    rect.anchoredPosition = p.at;
    rect.sizeDelta = p.size;
    return go;
}

GameObject& Stretched(Transform& parent, const char* name) {
    GameObject& go = Element(parent, name, {});
    go.GetComponent<engine::UIRect>()->Stretch();
    return go;
}

engine::Image& Block(GameObject& go, Color color, bool blocksPointer = true) {
    auto& image = go.AddComponent<engine::Image>();
    image.color = color;
    image.raycastTarget = blocksPointer;
    return image;
}

engine::Text& Words(GameObject& go, const std::string& text, int size,
                    TextAnchor align = TextAnchor::MiddleCenter) {
    auto& label = go.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = size;
    label.color = HudStyle::Text();
    label.alignment = align;
    label.outlineColor = HudStyle::TextOutline();
    label.outlineWidth = HudStyle::kOutline;
    return label;
}

engine::Text& Label(Transform& parent, const char* name, const Place& p, const std::string& text,
                    int size, TextAnchor align = TextAnchor::MiddleCenter) {
    return Words(Element(parent, name, p), text, size, align);
}

void Click() {
    if (AudioManager* audio = AudioManager::instance.Get())
        audio->PlaySingleSFX(audio->Click, 1.0f);
}

engine::Button& ButtonAt(Transform& parent, const char* name, const Place& p, Color color,
                         const engine::Object* owner, std::function<void()> action) {
    GameObject& go = Element(parent, name, p);
    Block(go, color);
    auto& button = go.AddComponent<engine::Button>();
    if (action) button.onClick.AddListener(owner, std::move(action));
    return button;
}

// A centred card over a dimmed screen: a title, a few text lines and a column of
// buttons. Images come first and texts after them, so a panel costs two draws.
struct PanelButton {
    const char* name;
    std::string text;
    Color color;
    std::function<void()> action;
};
struct BuiltPanel {
    GameObject* root = nullptr;
    std::vector<engine::Text*> lines;
    std::vector<engine::Button*> buttons;
    std::vector<engine::Text*> buttonLabels;
    GameObject* slot = nullptr;
};

constexpr float kCardWidth = 520.0f;
constexpr float kRowHeight = 60.0f;
constexpr float kRowGap = 14.0f;
constexpr float kLineHeight = 40.0f;

BuiltPanel Panel(Transform& canvas, const char* name, const std::string& title,
                 const std::vector<std::string>& lines, const std::vector<PanelButton>& buttons,
                 const engine::Object* owner, bool withSlot = false) {
    BuiltPanel out;
    GameObject& root = Stretched(canvas, name);
    Block(root, HudStyle::Dim());
    out.root = &root;
    const int rows = static_cast<int>(buttons.size()) + (withSlot ? 1 : 0);
    const float height = 96.0f + kLineHeight * static_cast<float>(lines.size()) +
                         (kRowHeight + kRowGap) * static_cast<float>(rows) + 24.0f;
    GameObject& card =
        Element(root.transform(), "Card", {kCentre, kCentre, {0, 0}, {kCardWidth, height}});
    Block(card, HudStyle::Panel());
    Transform& c = card.transform();

    float y = -96.0f - kLineHeight * static_cast<float>(lines.size());
    std::vector<Place> rowPlaces;
    for (int i = 0; i < rows; ++i) {
        rowPlaces.push_back({kTop, kTop, {0.0f, y}, {360.0f, kRowHeight}});
        y -= kRowHeight + kRowGap;
    }
    for (size_t i = 0; i < buttons.size(); ++i)
        out.buttons.push_back(&ButtonAt(c, buttons[i].name, rowPlaces[i], buttons[i].color, owner,
                                        buttons[i].action));
    if (withSlot) {
        out.slot = &Element(c, "SettingsSlot", rowPlaces.back());
        out.slot->SetActive(false);
    }

    Label(c, "Title", {kTop, kTop, {0.0f, -24.0f}, {kCardWidth - 40.0f, 56.0f}}, title,
          HudStyle::kLargeText);
    for (size_t i = 0; i < lines.size(); ++i)
        out.lines.push_back(&Label(c, "Line",
                                   {kTop,
                                    kTop,
                                    {0.0f, -88.0f - kLineHeight * static_cast<float>(i)},
                                    {kCardWidth - 40.0f, kLineHeight}},
                                   lines[i], HudStyle::kSmallText));
    for (size_t i = 0; i < buttons.size(); ++i)
        out.buttonLabels.push_back(
            &Label(c, "ButtonText", rowPlaces[i], buttons[i].text, HudStyle::kSmallText));
    root.SetActive(false);
    return out;
}

// The hint arrow: a small cone floating above the reticle that turns toward an animal.
GameObject& HintArrow(engine::Scene& scene, engine::Camera& eye) {
    GameObject& arrow = scene.Create("Arrow");
    arrow.SetActive(false);
    arrow.transform().SetParent(&eye.transform(), false);
    arrow.transform().SetLocalPosition({0.0f, 0.32f, 1.4f});
    GameObject& cone = scene.Create("ArrowCone");
    cone.transform().SetParent(&arrow.transform(), false);
    // The cone is built along +y; turned so its tip leads along the arrow's forward.
    cone.transform().SetLocalRotation(engine::math::Euler(90.0f, 0.0f, 0.0f));
    auto& r = cone.AddComponent<engine::MeshRenderer>();
    r.mesh = engine::MeshBuilder::Cone(0.035f, 0.14f, 12, HudStyle::Accent());
    r.sharedMaterial = engine::Material::Create(Color::Hex(0xF2A23A));
    r.sharedMaterial->name = "HintArrow";
    arrow.AddComponent<Hint>();
    return arrow;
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
    UIEvents* events = &ui;
    GunHanddle* guns = parts.guns.Get();

    // --- Controls and backdrops: every always-visible image, in one draw ---------------
    const Place pause{kTopRight, kTopRight, {-24, -24}, {84, 84}};
    const Place hunts{kTopRight, kTopRight, {-124, -24}, {230, 84}};
    const Place hint{kTopRight, kTopRight, {-24, -124}, {84, 84}};
    const Place fire{kBottomRight, kBottomRight, {-40, 40}, {170, 170}};
    const Place scope{kBottomRight, kBottomRight, {-226, 40}, {112, 112}};
    const Place reload{kBottomRight, kBottomRight, {-40, 226}, {120, 84}};
    const Place breath{kBottomRight, kBottomRight, {-226, 168}, {112, 84}};
    const Place dial{kTopLeft, kTopLeft, {24, -118}, {64, 64}};

    ButtonAt(root, "PauseButton", pause, HudStyle::Button(), events, [events] { events->Pause(); });
    Block(Element(root, "HuntsBack", hunts), HudStyle::Panel(), false);
    ButtonAt(root, "HintButton", hint, HudStyle::Button(), events, [events] {
        Click();
        events->Hint();
    });
    ButtonAt(root, "FireButton", fire, HudStyle::Accent(), events, [guns] {
        if (guns) guns->Shoot();
    });
    ButtonAt(root, "ScopeButton", scope, HudStyle::Button(), events, [guns] {
        if (guns) guns->ZoomToggle();
    });
    ButtonAt(root, "ReloadButton", reload, HudStyle::Button(), events, [guns] {
        if (guns) guns->Reload();
    });
    GameObject& breathObject = Element(root, "BreathButton", breath);
    Block(breathObject, HudStyle::Button());
    auto& breathButton = breathObject.AddComponent<engine::Button>();
    auto& hold = breathObject.AddComponent<BreathButton>();
    hold.button = breathButton;
    hold.guns = parts.guns;
    GameObject& dialObject = Element(root, "WindDial", dial);
    Block(dialObject, HudStyle::Panel(), false);
    GameObject& marker =
        Element(dialObject.transform(), "WindMarker", {kCentre, kCentre, {0, 0}, {14, 14}});
    Block(marker, HudStyle::Accent(), false);

    // --- Their texts, in two sizes ------------------------------------------------------
    Label(root, "PauseText", pause, "II", HudStyle::kLargeText);
    Label(root, "FireText", fire, "FIRE", HudStyle::kLargeText);
    engine::Text& huntsText =
        Label(root, "PigsHitCount", {kTopRight, kTopRight, {-136, -24}, {210, 84}},
              "Total Hunts:\n0", HudStyle::kSmallText, TextAnchor::MiddleRight);
    built.pigsHitCount = huntsText;
    Label(root, "HintText", hint, "HINT", HudStyle::kSmallText);
    Label(root, "ScopeText", scope, "SCOPE", HudStyle::kSmallText);
    Label(root, "ReloadText", reload, "RELOAD", HudStyle::kSmallText);
    Label(root, "BreathText", breath, "BREATH", HudStyle::kSmallText);

    auto& readouts = canvasObject.AddComponent<HudReadouts>();
    readouts.guns = parts.guns;
    readouts.view = parts.eye;
    readouts.weather = parts.weather;
    readouts.windDial = dialObject.GetComponent<engine::UIRect>();
    readouts.windMarker = marker.GetComponent<engine::UIRect>();
    readouts.wind = Label(root, "Wind", {kTopLeft, kTopLeft, {100, -118}, {220, 64}}, "WIND 0.0",
                          HudStyle::kSmallText, TextAnchor::MiddleLeft);
    readouts.ammo = Label(root, "Ammo", {kTopRight, kTopRight, {-24, -220}, {300, 36}}, "AMMO",
                          HudStyle::kSmallText, TextAnchor::MiddleRight);
    // Shown with the scope only: UIEvents switches this group with the zoom.
    GameObject& scopeGroup = Stretched(root, "Scope");
    readouts.magnification =
        Label(scopeGroup.transform(), "Magnification", {kLeft, kLeft, {60, 0}, {140, 36}}, "1.0x",
              HudStyle::kSmallText, TextAnchor::MiddleLeft);
    scopeGroup.SetActive(false);
    readouts.range = Label(root, "Range", {kCentre, kTop, {0, -70}, {260, 34}}, "RANGE ---",
                           HudStyle::kSmallText);

    // --- Zoom indicator and the button that leaves the scope (while zoomed) -------------
    GameObject& zoomer = Element(root, "Zoomer", {kLeft, kLeft, {28, 0}, {20, 240}});
    Block(zoomer, HudStyle::Panel(), false);
    auto& slider = zoomer.AddComponent<engine::Slider>();
    slider.direction = engine::Slider::Direction::BottomToTop;
    slider.interactable = false;  // it shows the scope; the scope button steps it
    GameObject& fill = Element(zoomer.transform(), "Fill", {.size = {0, 0}});
    Block(fill, HudStyle::Accent(), false);
    slider.fillRect = fill.GetComponent<engine::UIRect>();
    zoomer.SetActive(false);
    GameObject& leave =
        ButtonAt(root, "ZoomerToggleButton", {kBottomRight, kBottomRight, {-226, 264}, {112, 56}},
                 HudStyle::Button(), events,
                 [guns] {
                     if (guns) guns->HideZoomer();
                 })
            .gameObject();
    Label(leave.transform(), "Text", {kCentre, kCentre, {0, 0}, {112, 56}}, "EXIT",
          HudStyle::kSmallText);
    leave.SetActive(false);

    // --- Mission banner: slides up from below the screen on every kill ------------------
    GameObject& banner = Element(root, "MissionStats", {kBottom, kCentre, {0, -120}, {620, 96}});
    Block(banner, HudStyle::Panel(), false);
    banner.AddComponent<BannerRest>();
    engine::Text& stats = Words(Stretched(banner.transform(), "StatsText"),
                                "Find The Targets And Shoot Them All", HudStyle::kSmallText);
    built.statsText = stats;
    banner.SetActive(false);

    // --- Damage overlay under the panels ------------------------------------------------
    GameObject& damage = Stretched(root, "Damage");
    engine::Image& damageImage = Block(damage, HudStyle::Damage(), false);
    damage.SetActive(false);

    // --- Panels ---------------------------------------------------------------------------
    BuiltPanel pausePanel =
        Panel(root, "PausePanel", "PAUSED", {},
              {{"Resume", "RESUME", HudStyle::Go(), [events] { events->Resume(); }},
               {"Restart", "RESTART", HudStyle::Button(), [events] { events->Restart(); }},
               {"Home", "HOME", HudStyle::Button(), [events] { events->Home(); }},
               {"Sound", "SOUND: ON", HudStyle::Button(), {}}},
              events, true);
    // The sound row's action needs the switch, which needs the row's label.
    engine::Button& soundRow = *pausePanel.buttons[3];
    auto& sound = soundRow.gameObject().AddComponent<SoundSwitch>();
    sound.label = *pausePanel.buttonLabels[3];
    soundRow.onClick.AddListener(&sound, [s = &sound] { s->Toggle(); });

    BuiltPanel offer = Panel(
        root, "WatchRewardedPanel", "YOU WERE ATTACKED!", {"Watch a video to continue the hunt"},
        {{"Continue", "CONTINUE", HudStyle::Go(), [events] { events->ResumeGame(); }},
         {"NoThanks", "NO THANKS", HudStyle::Button(), [events] { events->NoThanks(); }}},
        events);
    BuiltPanel failed =
        Panel(root, "GameOver", "LEVEL FAILED", {"Score : 0", "Rank : ", "Kills : 0"},
              {{"Restart", "RESTART", HudStyle::Go(), [events] { events->Restart(); }},
               {"Home", "HOME", HudStyle::Button(), [events] { events->Home(); }}},
              events);
    BuiltPanel complete =
        Panel(root, "LevelCompletedPanel", "LEVEL COMPLETE",
              {"Score : 0", "Rank : ", "Distance score : 0"},
              {{"Next", "NEXT LEVEL", HudStyle::Go(),
                [events] {
                    Click();
                    events->Next();
                }},
               {"Home", "HOME", HudStyle::Button(), [events] { events->Home(); }}},
              events);

    ui.PausePanel = *pausePanel.root;
    ui.GameOver = *failed.root;
    ui.Score = *failed.lines[0];
    ui.Rank = *failed.lines[1];
    ui.GameOverVisit = *failed.lines[2];
    ui.MissionStats = banner.GetComponent<engine::UIRect>();
    ui.statsText = stats;
    ui.Damage = damageImage;
    ui.ZoomerToggleButton = leave;
    ui.Scope = scopeGroup;
    ui.LevelCompletedScore = *complete.lines[0];
    ui.LevelCompletedRank = *complete.lines[1];
    ui.LevelCompletedDistance = *complete.lines[2];
    ui.LevelCompletedPanel = *complete.root;
    ui.data = GameData::Shared();
    ui.WatchRewardedPanel = *offer.root;
    ui.Zoomer = slider;
    if (parts.eye) ui.Arrow = HintArrow(scene, *parts.eye);
    built.pausePanel = *pausePanel.root;
    built.settingsSlot = pausePanel.slot;
    SettingsPanel::AddToPausePanel(*pausePanel.root, *pausePanel.slot);
    return built;
}

void Hud::Wire(const Built& hud, LevelManager& level, ScoreManager& score) {
    level.StatsText = hud.statsText;
    level.PigsHitCount = hud.pigsHitCount;
    score.skin = HudStyle::GuiSkin();
    if (hud.events) hud.events->scores = &score;
}

}  // namespace content
