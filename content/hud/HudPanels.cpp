/*
 * Builds four cards over the hunt from one shared recipe. Panel lays out a dimmed backdrop, a
 * card, a column of buttons, an optional empty row and the texts, and hands back pointers in the
 * order of its arguments. Build makes the canvas, calls Panel once for each card with callbacks
 * into the shared UIEvents, and copies the results into Built by fixed index, so a card's strings
 * and buttons must keep the order that copying expects. The pause card needs a second step,
 * because its sound button can only be wired once the button and its label exist.
 */
#include "content/hud/HudPanels.h"

#include <functional>
#include <string>
#include <vector>

#include "content/hud/HudStyle.h"
#include "content/hud/HudWidgets.h"
#include "content/hud/SoundSwitch.h"
#include "content/replay/ReplayStage.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/level/UIEvents.h"

namespace content {
namespace {

using W = HudWidgets;
using engine::GameObject;
using engine::Transform;

// A centred card over a dimmed screen: a title, a few text lines and a column of
// buttons. Images come first and texts after them, so a panel costs two draws.
struct PanelButton {
    const char* name;
    std::string text;
    engine::Color color;
    // May be empty: ButtonAt then adds no listener, and the caller can attach one later, as the
    // sound row does.
    std::function<void()> action;
};
struct BuiltPanel {
    GameObject* root = nullptr;
    std::vector<engine::Text*> lines;
    std::vector<engine::Button*> buttons;
    std::vector<engine::Text*> buttonLabels;
    // Stays null unless the panel was asked for a spare row.
    GameObject* slot = nullptr;
};

constexpr float kCardWidth = 520.0f;
constexpr float kRowHeight = 60.0f;
constexpr float kRowGap = 14.0f;
constexpr float kLineHeight = 40.0f;

// Positions count down from the card's top edge, where both anchor and pivot sit, so y is
// negative: 96 units for the title, 40 for each line, 74 for each row with its gap.
BuiltPanel Panel(Transform& canvas, const char* name, const std::string& title,
                 const std::vector<std::string>& lines, const std::vector<PanelButton>& buttons,
                 const engine::Object* owner, bool withSlot = false) {
    BuiltPanel out;
    GameObject& root = W::Stretched(canvas, name);
    W::Block(root, HudStyle::Dim());
    out.root = &root;
    const int rows = static_cast<int>(buttons.size()) + (withSlot ? 1 : 0);
    // The pause card has no lines and five rows (four buttons and the slot): 96 + 370 + 24 = 490,
    // the tallest of the four. Three lines and three rows give 462. The gap is counted after the
    // last row too, so 38 units remain below it.
    const float height = 96.0f + kLineHeight * static_cast<float>(lines.size()) +
                         (kRowHeight + kRowGap) * static_cast<float>(rows) + 24.0f;
    GameObject& card = W::Element(root.transform(), "Card",
                                  {W::kCentre, W::kCentre, {0, 0}, {kCardWidth, height}});
    W::Block(card, HudStyle::Card());
    Transform& c = card.transform();

    // Rows start just below the text: with three lines the last one spans -168 to -208 and the
    // first row begins at -216.
    float y = -96.0f - kLineHeight * static_cast<float>(lines.size());
    // Worked out once because buttons and their labels are made in separate passes and must land
    // on the same spot.
    std::vector<W::Place> rowPlaces;
    for (int i = 0; i < rows; ++i) {
        rowPlaces.push_back({W::kTop, W::kTop, {0.0f, y}, {360.0f, kRowHeight}});
        y -= kRowHeight + kRowGap;
    }
    for (size_t i = 0; i < buttons.size(); ++i)
        out.buttons.push_back(&W::ButtonAt(c, buttons[i].name, rowPlaces[i], buttons[i].color,
                                           owner, buttons[i].action));
    // With a slot there is one place more than there are buttons, so back() is the free row
    // beneath them. It starts inactive, yet the card's height already allows for it.
    if (withSlot) {
        out.slot = &W::Element(c, "SettingsSlot", rowPlaces.back());
        out.slot->SetActive(false);
    }

    W::Label(c, "Title", {W::kTop, W::kTop, {0.0f, -24.0f}, {kCardWidth - 40.0f, 56.0f}}, title,
             HudStyle::kLargeText);
    for (size_t i = 0; i < lines.size(); ++i)
        out.lines.push_back(&W::Label(c, "Line",
                                      {W::kTop,
                                       W::kTop,
                                       {0.0f, -88.0f - kLineHeight * static_cast<float>(i)},
                                       {kCardWidth - 40.0f, kLineHeight}},
                                      lines[i], HudStyle::kSmallText));
    for (size_t i = 0; i < buttons.size(); ++i)
        out.buttonLabels.push_back(
            &W::Label(c, "ButtonText", rowPlaces[i], buttons[i].text, HudStyle::kSmallText));
    root.SetActive(false);
    return out;
}

}  // namespace

HudPanels::Built HudPanels::Build(Transform& hud, UIEvents& ui) {
    // A canvas of their own, drawn over the GUI's front layer: the crosshair, the score
    // and the scope's readouts lie under an open panel, not over it.
    GameObject& canvasObject = W::Stretched(hud, "Panels");
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.referenceResolution = {1280.0f, 720.0f};
    canvas.screenMatchMode = engine::Canvas::ScreenMatchMode::Expand;
    canvas.overGui = true;
    canvas.sortOrder = 10;  // and the first to take the pointer
    Transform& root = canvasObject.transform();
    // The callbacks run after Build has returned, so they copy this pointer instead of capturing a
    // local by reference.
    UIEvents* events = &ui;

    BuiltPanel pause =
        Panel(root, "PausePanel", "PAUSED", {},
              {{"Resume", "RESUME", HudStyle::Go(), [events] { events->Resume(); }},
               {"Restart", "RESTART", HudStyle::Button(), [events] { events->Restart(); }},
               {"Home", "HOME", HudStyle::Button(), [events] { events->Home(); }},
               {"Sound", "SOUND: ON", HudStyle::Button(), {}}},
              events, true);
    // The sound row's action needs the switch, which needs the row's label.
    engine::Button& soundRow = *pause.buttons[3];
    // Index 3 is the Sound entry of the list above, for button and label alike; a button inserted
    // before it would shift both.
    auto& sound = soundRow.gameObject().AddComponent<SoundSwitch>();
    sound.label = *pause.buttonLabels[3];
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
    BuiltPanel complete = Panel(root, "LevelCompletedPanel", "LEVEL COMPLETE",
                                {"Score : 0", "Rank : ", "Distance score : 0"},
                                {{"Next", "NEXT LEVEL", HudStyle::Go(),
                                  [events] {
                                      W::Click();
                                      events->Next();
                                  }},
                                 {"Home", "HOME", HudStyle::Button(), [events] { events->Home(); }},
                                 {"WatchAgain", "WATCH AGAIN", HudStyle::Button(),
                                  [hudObject = &hud.gameObject()] {
                                      W::Click();
                                      ReplayStage::WatchLevelLongest(*hudObject);
                                  }}},
                                events);

    Built built;
    built.canvas = canvasObject;
    built.pause = *pause.root;
    built.offer = *offer.root;
    built.failed = *failed.root;
    built.complete = *complete.root;
    // The indices follow the strings passed to Panel: score, rank, then the third line. Dropping a
    // string there would make these reads run past the vector's end.
    built.failedScore = *failed.lines[0];
    built.failedRank = *failed.lines[1];
    built.failedVisit = *failed.lines[2];
    built.completeScore = *complete.lines[0];
    built.completeRank = *complete.lines[1];
    built.completeDistance = *complete.lines[2];
    built.settingsSlot = pause.slot;
    return built;
}

}  // namespace content
