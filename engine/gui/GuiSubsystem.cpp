/*
 * Opens and closes the GUI pass and pairs pointer presses with their releases for the buttons to
 * test. BeginGui resets the draw list and the static GUI state, then reads this frame's mouse and
 * touch edges. Presses are kept across passes until their release arrives, while finished pairs
 * last until the next BeginGui. Clicked only searches those pairs, so its answer depends on
 * BeginGui having run first.
 */
#include "engine/gui/GuiSubsystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/gui/GUI.h"
#include "engine/input/InputSubsystem.h"

namespace engine {
namespace {
// All four edges count as inside: with x 10 and width 100, both 10 and 110 hit.
bool Inside(const Rect& r, const Vector2& p) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}
}  // namespace

GuiSubsystem::GuiSubsystem(Engine&) {
    presses_.reserve(4);
    releases_.reserve(4);
}

bool GuiSubsystem::Clicked(const Rect& r) const {
    return std::any_of(releases_.begin(), releases_.end(), [&](const Release& x) {
        return Inside(r, x.pressedAt) && Inside(r, x.releasedAt);
    });
}

void GuiSubsystem::BeginGui() {
    list_.Clear();
    inPass_ = true;
    ++passes_;
    GUI::color = Color::White();
    GUI::skin = nullptr;
    GUI::depth = 0;

    // Cleared before the engine check, so an old click cannot repeat in a pass that has no engine.
    releases_.clear();
    Engine* engine = Engine::TryCurrent();
    if (!engine) return;
    const InputState& in = engine->Get<InputSubsystem>().state();
    const float h = static_cast<float>(Screen::height());
    // Flips bottom-left input to top-left GUI pixels: at height 600, y 590 becomes 10.
    auto gui = [h](const Vector2& p) { return Vector2(p.x, h - p.y); };
    auto press = [&](int id, const Vector2& at) {
        // Drops a leftover press with the same id, keeping at most one per pointer.
        std::erase_if(presses_, [id](const Press& p) { return p.id == id; });
        presses_.push_back({id, at});
    };
    auto release = [&](int id, const Vector2& at, bool click) {
        auto it = std::find_if(presses_.begin(), presses_.end(),
                               [id](const Press& p) { return p.id == id; });
        // A release whose press was not recorded makes no click.
        if (it == presses_.end()) return;
        if (click) releases_.push_back({it->at, at});
        presses_.erase(it);
    };
    // Down is handled before up, so a press and release within one frame still pair into a click.
    if (in.GetMouseButtonDown(0)) press(-1, gui(in.mousePosition()));
    if (in.GetMouseButtonUp(0)) release(-1, gui(in.mousePosition()), true);
    for (const Touch& t : in.touches()) {
        if (t.phase == TouchPhase::Began) press(t.fingerId, gui(t.position));
        if (t.phase == TouchPhase::Ended) release(t.fingerId, gui(t.position), true);
        if (t.phase == TouchPhase::Canceled) release(t.fingerId, gui(t.position), false);
    }
}

void GuiSubsystem::EndGui() {
    inPass_ = false;
}

}  // namespace engine
