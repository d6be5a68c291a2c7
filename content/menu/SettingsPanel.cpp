#include "content/menu/SettingsPanel.h"

#include "content/hud/HudStyle.h"
#include "content/menu/MenuWidgets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/core/PlayerSettings.h"
#include "game/menu/SettingsScreen.h"

namespace content {
namespace {

using W = MenuWidgets;

// Two columns of rows, each row a caption and its control on one line.
constexpr float kFirstRow = -150.0f;  // top of the first row, from the panel's top
// Leaves 64 - 44 = 20 units between rows; the fifth row runs from -406 to -450.
constexpr float kRowStep = 64.0f;
constexpr float kRowHeight = 44.0f;
constexpr float kLeftColumn = -300.0f;  // column centres, from the panel's centre
constexpr float kRightColumn = 300.0f;

class Rows {
public:
    explicit Rows(engine::GameObject& panel) : panel_(panel) {}

    engine::Slider& Slider(float column, int row, const char* caption, float min, float max) {
        Caption(column, row, caption);
        return W::Slider(panel_, caption, At(column + 110.0f, row, {180.0f, 14.0f}), min, max);
    }
    engine::Toggle& Toggle(float column, int row, const char* caption) {
        Caption(column, row, caption);
        return W::Toggle(panel_, caption, At(column + 180.0f, row, {40.0f, 40.0f}));
    }
    // A button that steps through a few choices; its label names the current one.
    engine::Button& Choice(float column, int row, const char* caption) {
        Caption(column, row, caption);
        return W::Button(panel_, caption, At(column + 150.0f, row, {110.0f, 40.0f}), "Auto",
                         W::kPlain, 22);
    }
    // A small read-out right of a slider.
    engine::Text& Value(float column, int row, const char* name) {
        return W::Label(panel_, name, At(column + 245.0f, row, {60.0f, kRowHeight}), "", 22);
    }

private:
    void Caption(float column, int row, const char* text) {
        W::Label(panel_, "Caption", At(column - 125.0f, row, {250.0f, kRowHeight}), text, 26,
                 engine::TextAnchor::MiddleLeft);
    }
    // Centred on `x`, and in the middle of the row's height.
    static W::Place At(float x, int row, engine::Vector2 size) {
        // Rows go downward, so y falls as the row number grows. A slider 14 high in row 2 has its
        // row's top at -150 - 128 = -278 and moves down by (44 - 14) / 2 = 15, to -293; its middle
        // is then at -300, like the caption's.
        const float top = kFirstRow - static_cast<float>(row) * kRowStep;
        return {{0.5f, 1.0f}, {x, top - (kRowHeight - size.y) * 0.5f}, size};
    }

    engine::GameObject& panel_;
};

}  // namespace

engine::GameObject& SettingsPanel::Create(engine::GameObject& parent) {
    engine::GameObject& panel = W::Panel(parent, "SettingsPanel", W::kSolid);
    // Hidden before the screen is added, so it wakes (and reads the run's values) when
    // first shown.
    panel.SetActive(false);
    auto& screen = panel.AddComponent<SettingsScreen>();
    W::Label(panel, "Title", {{0.5f, 1.0f}, {0.0f, -50.0f}, {800, 60}}, "Settings", 46);

    Rows rows(panel);
    screen.sensitivity =
        &rows.Slider(kLeftColumn, 0, "Look sensitivity", PlayerSettings::kMinSensitivity,
                     PlayerSettings::kMaxSensitivity);
    screen.sensitivityValue = &rows.Value(kLeftColumn, 0, "SensitivityValue");
    screen.invertY = &rows.Toggle(kLeftColumn, 1, "Invert vertical look");
    screen.musicVolume = &rows.Slider(kLeftColumn, 2, "Music volume", 0.0f, 1.0f);
    screen.musicValue = &rows.Value(kLeftColumn, 2, "MusicValue");
    screen.effectsVolume = &rows.Slider(kLeftColumn, 3, "Effects volume", 0.0f, 1.0f);
    screen.effectsValue = &rows.Value(kLeftColumn, 3, "EffectsValue");
    screen.fullscreen = &rows.Toggle(kLeftColumn, 4, "Full screen");
    screen.quality = &rows.Choice(kLeftColumn, 5, "Graphics quality");
    // The panel is still hidden here: its labels are found among inactive children.
    screen.qualityValue = screen.quality->gameObject().GetComponentInChildren<engine::Text>(true);
    screen.actionCamera = &rows.Toggle(kRightColumn, 0, "Bullet camera");
    screen.showAmmo = &rows.Toggle(kRightColumn, 1, "Show ammo");
    screen.showMagnification = &rows.Toggle(kRightColumn, 2, "Show magnification");
    screen.showWind = &rows.Toggle(kRightColumn, 3, "Show wind");
    screen.showRange = &rows.Toggle(kRightColumn, 4, "Show range");
    screen.touchControls = &rows.Choice(kRightColumn, 5, "Touch controls");
    screen.touchControlsValue =
        screen.touchControls->gameObject().GetComponentInChildren<engine::Text>(true);
    screen.back = &W::Button(panel, "SettingsBack", {{0.5f, 0.0f}, {0.0f, 50.0f}, {240, 68}},
                             "Done", W::kAccent, 32);
    screen.back->cancel = true;
    return panel;
}

void SettingsPanel::AddToPausePanel(engine::GameObject& pausePanel, engine::GameObject& slot) {
    engine::GameObject& panel = Create(pausePanel);
    slot.SetActive(true);
    const engine::UIRect* row = slot.GetComponent<engine::UIRect>();
    const engine::Vector2 size = row ? row->sizeDelta : engine::Vector2(360.0f, 60.0f);
    // In the pause panel's own button style and text, like RESUME or HOME beside it.
    engine::Button& open = W::Button(slot, "SettingsButton", {{0.5f, 0.5f}, {0.0f, 0.0f}, size},
                                     "SETTINGS", HudStyle::Button(), HudStyle::kSmallText);
    open.onClick.AddListener(&open, [p = &panel] { p->SetActive(true); });
}

}  // namespace content
