// HudReadouts: what a marksman reads at a glance beside the reticle: rounds in the
// magazine and spare, the scope's magnification and zoom bar (for every way of
// zooming: the HUD's scope button, the right button, the wheel), the wind as an arrow
// relative to the view, and the range to whatever lies under the reticle. Each can be
// hidden in the settings (hud.showAmmo, hud.showMagnification, hud.showWind,
// hud.showRange), also in the middle of a level.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

class AS_Environment;
class GunHanddle;
class UIEvents;
namespace engine {
class Camera;
class GameObject;
class Image;
class Slider;
class Text;
class UIRect;
}  // namespace engine

namespace content {

class HudReadouts : public engine::Component {
public:
    engine::Ref<GunHanddle> guns;
    engine::Ref<engine::Camera> view;  // the player's eye; the range ray starts here
    engine::Ref<AS_Environment> weather;
    engine::Ref<engine::Text> ammo;
    engine::Ref<engine::Text> magnification;
    engine::Ref<engine::Text> wind;
    engine::Ref<engine::UIRect> windDial;  // the dial under the arrow
    engine::Ref<engine::Image> windArrow;  // where the wind blows to; up is away
    engine::Ref<engine::Text> range;
    // The scope's readouts (the magnification's group and the zoom bar), shown while
    // the rifle is zoomed however it got there. The scope button's steps set the bar
    // themselves (UIEvents); any other zoom sets it from the magnification step.
    engine::Ref<engine::GameObject> scopeGroup;
    engine::Ref<engine::Slider> zoomBar;
    engine::Ref<UIEvents> events;

    // The range ray is cast once every this many frames: the reading need not be
    // fresher than a tenth of a second, and a ray a frame is wasted work.
    static constexpr int kRangeEveryFrames = 6;
    static constexpr float kMaxRange = 1500.0f;  // metres

    void Start() override;
    void Update() override;
    // After the zoom's events of this frame.
    void LateUpdate() override;

    // Wind direction relative to the view, degrees clockwise from straight ahead,
    // and its strength; exposed for tests.
    static engine::Vector2 WindInView(const engine::Vector3& wind, const engine::Vector3& forward);

private:
    void ApplySettings();
    void ShowAmmo();
    void ShowMagnification();
    void ShowWind();
    void ShowRange();
    void ShowScope();

    // Texts are rewritten only when what they show changes; the buffers are reused.
    int shownClip_ = -1, shownChamber_ = -1, shownSpare_ = -2;
    int shownMagnification_ = -1;  // tenths
    int shownWindAngle_ = 1000, shownWindTenths_ = -1;
    int shownRange_ = -2;
    int framesToRange_ = 0;
    std::string buffer_;
};

}  // namespace content
