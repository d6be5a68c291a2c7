/*
 * Lays out the records screen as two cards side by side, shooting figures on the left and kills by
 * animal on the right, above a row of buttons. Create builds the widgets and hands the ones that
 * change to the RecordsScreen component, which is left to fill them in; the texts set here are
 * only starting values.
 */
#include "content/menu/RecordsPanel.h"

#include "content/animals/AnimalKinds.h"
#include "content/menu/AnimalIcon.h"
#include "content/menu/MenuWidgets.h"
#include "engine/core/GameObject.h"
#include "game/core/HunterRecords.h"
#include "game/menu/RecordsScreen.h"

namespace content {
namespace {

using W = MenuWidgets;
using engine::TextAnchor;

constexpr float kRecordsCardWidth = 500.0f;
constexpr float kRecordsCardHeight = 440.0f;
// Cards 500 wide centred at -290 and 290 cover -540 to -40 and 40 to 540, so they leave 80 units
// between them and fit the 1280-unit canvas.
constexpr float kRecordsCardX = 290.0f;  // card centres, either side of the middle
constexpr float kStatStep = 62.0f;
constexpr float kFirstStat = -96.0f;  // from the card's top, below its heading

engine::GameObject& Card(engine::GameObject& panel, const char* name, float x,
                         const char* heading) {
    engine::GameObject& card =
        W::Element(panel, name, {{0.5f, 0.5f}, {x, 10.0f}, {kRecordsCardWidth, kRecordsCardHeight}})
            .gameObject();
    card.AddComponent<engine::Image>().color = W::kTrack;
    W::Label(card, "Heading", {{0.5f, 1.0f}, {0.0f, -16.0f}, {kRecordsCardWidth - 40.0f, 44}},
             heading, 30);
    return card;
}

// Rows hang from the card's top, and anchorX picks the side that `x` is measured from: 0 for the
// left edge, 1 for the right, where `x` must be negative to move inwards. Row 4 starts at -96 - 4
// * 62 = -344 and ends at -392, inside the 440-unit card; a sixth row would run past its bottom.
W::Place StatRow(int row, float x, float width, float anchorX) {
    return {{anchorX, 1.0f}, {x, kFirstStat - kStatStep * static_cast<float>(row)}, {width, 48}};
}

// A caption on the left of the row and its value on the right.
engine::Text& Stat(engine::GameObject& card, int row, const char* caption, const char* name) {
    W::Label(card, "Caption", StatRow(row, 28.0f, 250.0f, 0.0f), caption, 26,
             TextAnchor::MiddleLeft);
    return W::Label(card, name, StatRow(row, -28.0f, 230.0f, 1.0f), "", 28,
                    TextAnchor::MiddleRight);
}

}  // namespace

engine::GameObject& RecordsPanel::Create(engine::GameObject& canvas) {
    engine::GameObject& panel = W::Panel(canvas, "RecordsPanel", W::kSolid);
    // Hidden before the screen component is added, so that the component does not become active
    // until its records and widgets have been assigned.
    panel.SetActive(false);
    auto& screen = panel.AddComponent<RecordsScreen>();
    screen.records = HunterRecords::Shared();
    W::Label(panel, "Title", {{0.5f, 1.0f}, {0.0f, -30.0f}, {800, 60}}, "Hunter Records", 46);

    engine::GameObject& shooting = Card(panel, "Shooting", -kRecordsCardX, "Your Shooting");
    screen.shots = Stat(shooting, 0, "Shots fired", "Shots");
    screen.accuracy = Stat(shooting, 1, "Accuracy", "Accuracy");
    screen.headShots = Stat(shooting, 2, "Head shots", "HeadShots");
    screen.longestKill = Stat(shooting, 3, "Longest kill", "LongestKill");
    screen.totalKills = Stat(shooting, 4, "Animals taken", "TotalKills");

    engine::GameObject& taken = Card(panel, "Taken", kRecordsCardX, "Kills By Animal");
    const AnimalTraits kinds[] = {LionTraits(),  LionessTraits(), GorillaTraits(),
                                  HyenaTraits(), TigerTraits(),   RhinoTraits()};
    const int perColumn = 3;
    for (int i = 0; i < static_cast<int>(std::size(kinds)); ++i) {
        const AnimalTraits& kind = kinds[i];
        // Two columns of three: icon, name, count.
        const int row = i % perColumn;
        // The first column fills before the second: index 4 lands in row 1 on the right. That
        // column starts at 258 and its 220-unit line ends at 478, inside the card. A seventh kind
        // would get row 0 of the right column again and cover the fourth, so adding kinds means
        // changing this layout.
        const float left = i < perColumn ? 24.0f : kRecordsCardWidth * 0.5f + 8.0f;
        const float y = kFirstStat - 12.0f - 96.0f * static_cast<float>(row);
        engine::GameObject& line =
            W::Element(taken, kind.name.c_str(), {{0.0f, 1.0f}, {left, y}, {220, 80}}).gameObject();
        engine::Image& icon =
            W::Picture(line, "Icon", {{0.0f, 0.5f}, {0.0f, 0.0f}, {72, 72}}, AnimalIcon::Of(kind));
        W::Label(line, "Name", {{0.0f, 0.5f}, {84.0f, 14.0f}, {130, 34}}, kind.name, 24,
                 TextAnchor::MiddleLeft);
        engine::Text& count = W::Label(line, "Count", {{0.0f, 0.5f}, {84.0f, -16.0f}, {130, 34}},
                                       "0", 28, TextAnchor::MiddleLeft);
        // The entry pairs the kind's name with the count and icon just built for it, so the screen
        // can update them together.
        screen.kinds.push_back({kind.name, &count, &icon});
    }

    screen.back = &W::Button(panel, "RecordsBack", {{0.5f, 0.0f}, {0.0f, 30.0f}, {220, 64}}, "Back",
                             W::kAccent);
    screen.back->cancel = true;
    // Sits beside the centred Back button, which reaches 110 units right of the middle; this one
    // starts at 140.
    screen.watchAgain = &W::Button(panel, "RecordsWatchAgain",
                                   {{0.5f, 0.0f}, {260.0f, 30.0f}, {240, 64}}, "Watch again");
    return panel;
}

}  // namespace content
