/*
 * Keeps the text readouts, the wind arrow and the zoom bar in step with the current gun, the
 * weather and the view. Update polls the values, compares them with the last ones written and
 * touches a text only on a difference; LateUpdate then switches the scope's elements. The
 * formatting goes through one shared buffer, so a method must copy it into its text before the
 * next one runs. A settings change calls ApplySettings, which shows or hides the readouts and
 * invalidates the remembered values.
 */
#include "content/hud/HudReadouts.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "content/hud/WindArrows.h"
#include "content/weapon/RifleTraits.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/components/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/core/PhysicsLayersAndTags.h"
#include "game/core/PlayerSettings.h"
#include "game/level/UIEvents.h"
#include "game/weapon/AS_Environment.h"
#include "game/weapon/Gun.h"
#include "game/weapon/GunHanddle.h"

namespace content {
namespace {

// What the reticle can rest on: the land, its props and the animals, not the
// player's own capsule, rifle or trigger volumes.
constexpr uint32_t kRangeMask =
    ~(Layers::Mask(Layers::Player) | Layers::Mask(Layers::Weapon) | Layers::Mask(Layers::UI) |
      Layers::Mask(Layers::IgnoreRaycast) | Layers::Mask(Layers::TransparentFX));

// A readout the player switched off stays built, so switching it on in the pause
// panel brings it straight back.
bool Shown(const engine::Ref<engine::Text>& text) {
    // Looks at the text's own switch, not its parents', so a readout inside a hidden group is
    // still kept up to date.
    return text && text->gameObject().activeSelf();
}

void SetShown(const engine::Ref<engine::Text>& text, bool shown) {
    if (text) text->gameObject().SetActive(shown);
}

}  // namespace

// Headings are atan2(x, z): 0 along +z, growing towards +x. The vertical part of the wind is
// ignored.
engine::Vector2 HudReadouts::WindInView(const engine::Vector3& wind,
                                        const engine::Vector3& forward) {
    const engine::Vector2 w(wind.x, wind.z);
    const float strength = std::sqrt(w.x * w.x + w.y * w.y);
    // Wind this weak has no meaningful heading; returning zeros keeps the angle from jumping about
    // on noise.
    if (strength < 1e-4f) return {0.0f, 0.0f};
    const float windHeading = std::atan2(w.x, w.y);
    const float viewHeading = std::atan2(forward.x, forward.z);
    float degrees = (windHeading - viewHeading) * engine::math::kRad2Deg;
    // The difference can reach 360 either way; adding 540 keeps fmod's input positive. Wind at 170
    // and view at -170 differ by 340: 880 leaves 160, and less 180 that is -20, slightly to the
    // left.
    degrees = std::fmod(degrees + 540.0f, 360.0f) - 180.0f;  // -180 … 180, 0 straight ahead
    return {degrees, strength};
}

void HudReadouts::Start() {
    buffer_.reserve(32);
    ApplySettings();
    PlayerSettings::Changed().AddListener(this, [this] { ApplySettings(); });
}

// The reset value -3 differs from the -1 that stands for a range miss or unlimited spare rounds.
// The wind angle needs no reset, since a changed strength alone makes ShowWind rewrite.
void HudReadouts::ApplySettings() {
    const engine::Config& config = engine::Engine::Current().config();
    SetShown(ammo, config.GetBool("hud.showAmmo", true));
    SetShown(magnification, config.GetBool("hud.showMagnification", true));
    const bool showWind = config.GetBool("hud.showWind", true);
    SetShown(wind, showWind);
    if (windDial) windDial->gameObject().SetActive(showWind);
    SetShown(range, config.GetBool("hud.showRange", true));
    // Shown again, each is written afresh rather than left with a stale value.
    shownClip_ = shownChamber_ = shownSpare_ = shownMagnification_ = shownWindTenths_ =
        shownRange_ = -3;
    // Makes the next ShowRange cast at once rather than wait out the count.
    framesToRange_ = 0;
}

void HudReadouts::Update() {
    ShowAmmo();
    ShowMagnification();
    ShowWind();
    ShowRange();
}

void HudReadouts::LateUpdate() {
    ShowScope();
}

void HudReadouts::ShowScope() {
    const Gun* gun = guns ? guns->CurrentGun.Get() : nullptr;
    const bool zoomed = gun && gun->Zooming;
    if (scopeGroup && scopeGroup->activeSelf() != zoomed) scopeGroup->SetActive(zoomed);
    if (!zoomBar) return;
    engine::GameObject& bar = zoomBar->gameObject();
    if (bar.activeSelf() != zoomed) bar.SetActive(zoomed);
    if (!zoomed) return;
    // The scope button's steps count along with the rifle's zoom index; when they
    // differ, the right button or the wheel zoomed and the bar follows the index.
    const int last = static_cast<int>(gun->ZoomFOVLists.size()) - 1;
    if (events && events->zoomSteps() == gun->IndexZoom) return;
    // With four zoom levels, index 1 fills a third of the bar. A rifle with a single level has no
    // steps to divide by and shows a full bar.
    zoomBar->SetValue(last > 0 ? static_cast<float>(gun->IndexZoom) / static_cast<float>(last)
                               : 1.0f);
}

void HudReadouts::ShowAmmo() {
    if (!Shown(ammo) || !guns || !guns->CurrentGun) return;
    const Gun& gun = *guns->CurrentGun;
    // -1 marks an unlimited supply, so switching between limited and unlimited also counts as a
    // change.
    const int spare = gun.InfinityAmmo ? -1 : gun.AmmoPack;
    if (gun.Clip == shownClip_ && gun.AmmoIn == shownChamber_ && spare == shownSpare_) return;
    shownClip_ = gun.Clip;
    shownChamber_ = gun.AmmoIn;
    shownSpare_ = spare;
    buffer_ = "MAG ";
    AppendLoad(buffer_, gun.Clip, gun.AmmoIn);
    if (spare < 0)
        buffer_ += " \u00b7 SPARE UNLIMITED";
    else
        fmt::format_to(std::back_inserter(buffer_), " \u00b7 SPARE {}", spare);
    ammo->text = buffer_;
}

void HudReadouts::ShowMagnification() {
    if (!Shown(magnification) || !guns || !guns->CurrentGun) return;
    const Gun& gun = *guns->CurrentGun;
    float times = 1.0f;
    if (gun.Zooming && !gun.ZoomFOVLists.empty()) {
        // The clamp keeps an index outside the list from reading past its ends.
        const size_t i = static_cast<size_t>(
            std::clamp(gun.IndexZoom, 0, static_cast<int>(gun.ZoomFOVLists.size()) - 1));
        // Magnification is the ratio of the half-angle tangents, not of the angles: from 60 to 10
        // degrees it is tan 30 / tan 5, about 6.6, where dividing the angles would give 6.
        const float half = gun.ZoomFOVLists[i] * 0.5f * engine::math::kDeg2Rad;
        const float wide = gun.fovTemp * 0.5f * engine::math::kDeg2Rad;
        if (half > 0.0f) times = std::tan(wide) / std::tan(half);
    }
    const int tenths = static_cast<int>(std::lround(times * 10.0f));
    if (tenths == shownMagnification_) return;
    shownMagnification_ = tenths;
    buffer_.clear();
    fmt::format_to(std::back_inserter(buffer_), "{}.{}x", tenths / 10, tenths % 10);
    magnification->text = buffer_;
}

void HudReadouts::ShowWind() {
    if (!Shown(wind) || !weather || !view) return;
    const engine::Vector2 w = WindInView(weather->WindSpeed, view->transform().forward());
    const int angle = static_cast<int>(std::lround(w.x));
    const int tenths = static_cast<int>(std::lround(w.y * 10.0f));
    // The angle is compared although the text shows only the strength: turning the view must still
    // turn the arrow.
    if (angle == shownWindAngle_ && tenths == shownWindTenths_) return;
    shownWindAngle_ = angle;
    shownWindTenths_ = tenths;
    buffer_.clear();
    fmt::format_to(std::back_inserter(buffer_), "WIND {}.{} m/s", tenths / 10, tenths % 10);
    wind->text = buffer_;
    if (windArrow) {
        // No arrow for a still day: it would point nowhere in particular.
        windArrow->SetEnabled(tenths != 0);
        windArrow->sprite.uv = WindArrows::Frame(w.x);
    }
}

void HudReadouts::ShowRange() {
    if (!Shown(range) || !view) return;
    // After a cast the counter is 6, so five frames return here and the sixth casts again. Hidden,
    // the readout neither counts nor casts.
    if (--framesToRange_ > 0) return;
    framesToRange_ = kRangeEveryFrames;
    const engine::Transform& eye = view->transform();
    engine::RaycastHit hit;
    const bool found =
        engine::Physics::Raycast(eye.position(), eye.forward(), hit, kMaxRange, kRangeMask,
                                 engine::QueryTriggerInteraction::Ignore);
    // Whole metres, so small movements of the reticle don't rewrite the text; -1 means nothing was
    // hit within kMaxRange.
    const int metres = found ? static_cast<int>(std::lround(hit.distance)) : -1;
    if (metres == shownRange_) return;
    shownRange_ = metres;
    buffer_.clear();
    if (metres < 0)
        buffer_ = "RANGE ---";
    else
        fmt::format_to(std::back_inserter(buffer_), "RANGE {} m", metres);
    range->text = buffer_;
}

}  // namespace content
