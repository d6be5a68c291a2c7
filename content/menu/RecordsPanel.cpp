#include "content/menu/RecordsPanel.h"

#include "content/menu/MenuWidgets.h"
#include "engine/core/GameObject.h"
#include "game/core/HunterRecords.h"
#include "game/menu/RecordsScreen.h"

namespace content {

using W = MenuWidgets;

engine::GameObject& RecordsPanel::Create(engine::GameObject& canvas) {
    engine::GameObject& panel =
        W::Panel(canvas, "RecordsPanel", engine::Color::Hex(0x0E1217, 0.94f));
    panel.SetActive(false);
    auto& screen = panel.AddComponent<RecordsScreen>();
    W::Label(panel, "Title", {{0.5f, 1.0f}, {0.0f, -40.0f}, {800, 60}}, "Hunter Records", 46);
    screen.text = &W::Label(panel, "Records", {{0.5f, 0.5f}, {0.0f, 10.0f}, {600, 420}}, "", 30,
                            engine::TextAnchor::UpperLeft);
    screen.records = HunterRecords::Shared();
    screen.back = &W::Button(panel, "RecordsBack", {{0.5f, 0.0f}, {0.0f, 40.0f}, {220, 64}}, "Back",
                             W::kAccent);
    screen.back->cancel = true;
    return panel;
}

}  // namespace content
