/*
 * Writes the game's state to a file as one JSON object per line and frame, for a program that
 * follows the run from outside. AfterFrame opens the object in line_, lets the Add methods append
 * their parts, closes it, then writes and flushes the line in one go. Each part brings its own
 * leading comma, so it can be left out without breaking the JSON, but must come after the opening
 * fields. A null file_ switches the whole thing off.
 */
#include "app/StatusFile.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

#include <fmt/format.h>

#include "content/Scenes.h"
#include "engine/base/TextEscape.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/components/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/util/Log.h"
#include "game/bot/Marksman.h"
#include "game/core/PhysicsLayersAndTags.h"
#include "game/level/DamageManager.h"
#include "game/level/Hit_Body.h"
#include "game/level/LevelManager.h"
#include "game/level/TouchButtons.h"
#include "game/level/UIEvents.h"
#include "game/weapon/AS_Environment.h"
#include "game/weapon/AS_SniperKit.h"
#include "game/weapon/Gun.h"
#include "game/weapon/GunHanddle.h"
#include "game/weapon/actioncam/AS_ActionCamera.h"
#include "game/weapon/look/FPSController.h"
#include "game/weapon/look/MouseLock.h"
#include "services/adnetwork/FullScreenAdOverlay.h"

namespace ridgeline {
namespace {

using engine::Vector2;
using engine::Vector3;
namespace math = engine::math;

const char* SceneName(int index) {
    switch (index) {
        case content::SceneIndex::Splash:
            return "splash";
        case content::SceneIndex::Menu:
            return "menu";
        case content::SceneIndex::Hunting:
            return "hunting";
        default:
            return "other";
    }
}

const char* GunState(int state) {
    switch (state) {
        case Gun::kReady:
            return "ready";
        // Both waits between shots share one word; a state not listed here reads as reloading.
        case Gun::kCoolingDown:
        case Gun::kBolting:
            return "bolting";
        default:
            return "reloading";
    }
}

// The middle of the animal's largest body piece: the heart and lungs a hunter aims at.
const engine::Collider* Vitals(engine::GameObject& animal) {
    const engine::Collider* best = nullptr;
    // Below zero, so that a piece of zero volume can still be chosen.
    float bestVolume = -1.0f;
    for (engine::Collider* c : animal.GetComponentsInChildren<engine::Collider>()) {
        // Only enabled colliders with a Hit_Body count. An animal without one yields null, and
        // AddAnimals leaves it out.
        if (!c->isActiveAndEnabled() || !c->GetComponent<Hit_Body>()) continue;
        const engine::Bounds b = c->bounds();
        const float volume = b.extents.x * b.extents.y * b.extents.z;
        if (!b.empty() && volume > bestVolume) {
            bestVolume = volume;
            best = c;
        }
    }
    return best;
}

// Null unless the controller also has its camera, so callers can use FPSCamera after a single
// test.
FPSController* View() {
    FPSController* look = engine::FindObjectOfType<FPSController>();
    return look && look->FPSCamera ? look : nullptr;
}

}  // namespace

StatusFile::StatusFile(const AppOptions& options) : options_(options) {
    if (options_.statusFile.empty()) return;
    // Mode "w" empties a file left by an earlier run.
    file_ = std::fopen(options_.statusFile.c_str(), "w");
    if (!file_) {
        engine::Log::Error("--status-file {}: cannot be written ({}); the game runs without it",
                           engine::TextEscape::ForTerminal(options_.statusFile),
                           std::strerror(errno));
    }
    // Clearing the string each frame keeps its capacity, so a line of ordinary length needs no new
    // allocation.
    line_.reserve(4096);
}

StatusFile::~StatusFile() {
    if (file_) std::fclose(file_);
}

void StatusFile::AfterFrame(engine::Engine& engine) {
    if (!file_) return;
    ++frame_;
    line_.clear();
    auto out = std::back_inserter(line_);
    const int scene = engine.scenes().activeSceneIndex();
    // Doubled braces are fmt's way to write a single one. The object stays open until the closing
    // brace is added at the end of AfterFrame.
    fmt::format_to(out,
                   R"({{"frame":{},"time":{:.3f},"scene":"{}","paused":{},"cursorLocked":{},)"
                   R"("levelEnded":{})",
                   frame_, engine::Time::realtimeSinceStartup(), SceneName(scene),
                   UIEvents::IsPaused(), MouseLock::mouseLocked, UIEvents::LevelEnded());
    if (scene == content::SceneIndex::Hunting) {
        AddView();
        AddAnimals();
    }
    AddAds(engine);
    AddButtons(engine);
    line_ += "}\n";
    // The flush lets a reader see the frame at once instead of when the buffer fills. A full disk
    // may show up only there, so both results are checked.
    if (std::fwrite(line_.data(), 1, line_.size(), file_) != line_.size() ||
        std::fflush(file_) != 0) {
        engine::Log::Error("--status-file {}: writing failed ({}); no more status lines",
                           engine::TextEscape::ForTerminal(options_.statusFile),
                           std::strerror(errno));
        // Clearing the pointer stops later frames from writing and keeps the destructor from
        // closing the file a second time.
        std::fclose(file_);
        file_ = nullptr;
    }
}

void StatusFile::AddView() {
    auto out = std::back_inserter(line_);
    // Before any wave has a size this reads 0; without a level manager the key is absent.
    if (LevelManager::Instance)
        fmt::format_to(out, R"(,"wave":{})", LevelManager::LastWaveSize().value_or(0));
    fmt::format_to(out, R"(,"kills":{},"score":{})", LevelManager::totalHit, LevelManager::Score);
    const AS_ActionCamera* action = AS_ActionCamera::Current();
    fmt::format_to(out, R"(,"actionCamera":{})", action && action->InAction);
    // The key is left out when there is no such object in the scene, which a reader must tell
    // apart from false.
    if (const UIEvents* hud = engine::FindObjectOfType<UIEvents>())
        fmt::format_to(out, R"(,"hintArrow":{})", hud->Arrow && hud->Arrow->activeInHierarchy());
    if (const TouchButtons* touch = engine::FindObjectOfType<TouchButtons>())
        fmt::format_to(out, R"(,"touchButtons":{})", touch->shown());

    const FPSController* look = View();
    // The level's figures above are already in the line; view, wind and rifle all need the camera
    // or come after it, so they are dropped together.
    if (!look) return;
    const engine::Camera& camera = *look->FPSCamera;
    const Vector2 view = Marksman::LookAngles(camera.transform().forward());
    fmt::format_to(out, R"(,"view":{{"yaw":{:.4f},"pitch":{:.4f},"fov":{:.4f}}})", view.x, view.y,
                   camera.fieldOfView);
    if (AS_SniperKit::Environment) {
        const Vector3 w = AS_SniperKit::Environment->WindSpeed;
        // Only the horizontal part of the wind counts. A wind of x 3 and z 4 has speed 5, and
        // atan2(x, z) puts it 36.87 degrees from the z axis towards x; the bearing written is
        // relative to the view's yaw.
        const float speed = std::sqrt(w.x * w.x + w.z * w.z);
        const float towards = speed > 0.0f ? std::atan2(w.x, w.z) * math::kRad2Deg : 0.0f;
        fmt::format_to(out, R"(,"wind":{{"speed":{:.3f},"bearing":{:.3f}}})", speed,
                       math::DeltaAngle(view.x, towards));
    }
    const GunHanddle* guns = engine::FindObjectOfType<GunHanddle>();
    const Gun* gun = guns ? guns->CurrentGun.Get() : nullptr;
    if (!gun) return;
    // Ends at the size of the list if the current gun is not in it, so with three guns an index of
    // 3 means "not found".
    int index = 0;
    while (index < static_cast<int>(guns->Guns.size()) && guns->Guns[index].Get() != gun) ++index;
    fmt::format_to(out,
                   R"(,"rifle":{{"index":{},"mag":{},"chamber":{},"spare":{},"state":"{}",)"
                   R"("zoomed":{},"zoom":{},"zooms":{},"wideFov":{:.4f}}})",
                   index, gun->Clip, gun->AmmoIn, gun->AmmoPack, GunState(gun->gunState()),
                   gun->Zooming, gun->IndexZoom, gun->ZoomFOVLists.size(), gun->fovTemp);
}

void StatusFile::AddAnimals() {
    const FPSController* look = View();
    // Without a camera the key is missing altogether, whereas an empty array means that no living
    // animal was found.
    if (!look) return;
    const engine::Transform& eye = look->FPSCamera->transform();
    const Vector3 from = eye.position();
    const Vector2 view = Marksman::LookAngles(eye.forward());
    auto out = std::back_inserter(line_);
    line_ += R"(,"animals":[)";
    bool first = true;
    for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag(Tags::Enemy)) {
        if (!go->activeInHierarchy()) continue;
        const DamageManager* damage = go->GetComponent<DamageManager>();
        const engine::Collider* vitals = Vitals(*go);
        // Dead animals may still be active objects, so the hit points are checked as well.
        if (!damage || damage->hp <= 0 || !vitals) continue;
        const Vector3 point = vitals->bounds().center;
        const float range = math::Distance(from, point);
        // Written as a negation so that a NaN distance is dropped too; at distance zero there
        // would be no direction to compute.
        if (!(range > 0.0f)) continue;
        const Vector2 at = Marksman::LookAngles(point - from);
        // Both angles are offsets from the present view: a target pitch of 2 seen from a view
        // pitch of -1 gives an elevation of 3. Yaw goes through DeltaAngle because it wraps around
        // the circle, which a plain subtraction would get wrong.
        fmt::format_to(out,
                       R"({}{{"id":{},"bearing":{:.4f},"elevation":{:.4f},"range":{:.2f},)"
                       R"("inSight":{}}})",
                       first ? "" : ",", go->InstanceId(), math::DeltaAngle(view.x, at.x),
                       at.y - view.y, range, Marksman::InSight(from, point, *go));
        // Set only after an entry is written; skipped animals must not cause a leading comma.
        first = false;
    }
    line_ += ']';
}

void StatusFile::AddButtons(engine::Engine& engine) {
    auto* ui = engine.Find<engine::UISystem>();
    if (!ui) return;
    // The list and label_ are members, so their storage is reused from frame to frame.
    ui->ReachableControls(reachable_);
    auto out = std::back_inserter(line_);
    line_ += R"(,"buttons":[)";
    const float height = static_cast<float>(engine::Screen::height());
    bool first = true;
    for (const engine::UIFocus::Candidate& c : reachable_) {
        label_.clear();
        // A control without a text gets an empty label. Escaping keeps a quote or line break in a
        // label from breaking the one-line JSON.
        if (const engine::Text* text = c.control->GetComponentInChildren<engine::Text>())
            engine::TextEscape::AppendJson(label_, text->text);
        line_ += first ? "{" : ",{";
        line_ += R"("name":")";
        engine::TextEscape::AppendJson(line_, c.control->gameObject().name());
        // The format starts by closing the quote of the name. The y is turned over to measure from
        // the opposite edge: on a screen 1080 high, a button at y 100 and 50 high is written with
        // y 930.
        fmt::format_to(out, R"(","label":"{}","rect":[{:.0f},{:.0f},{:.0f},{:.0f}]}})", label_,
                       c.rect.x, height - c.rect.y - c.rect.height, c.rect.width, c.rect.height);
        first = false;
    }
    line_ += ']';
}

void StatusFile::AddAds(engine::Engine& engine) {
    const auto* overlay = engine.Find<services::FullScreenAdOverlay>();
    // Without the overlay none of the ad keys appear.
    if (!overlay) return;
    auto out = std::back_inserter(line_);
    // Coordinates go out as the overlay gives them, without the turn that AddButtons applies to y.
    auto rect = [&](const char* name, const engine::Rect& r) {
        fmt::format_to(out, R"(,"{}":[{:.0f},{:.0f},{:.0f},{:.0f}])", name, r.x, r.y, r.width,
                       r.height);
    };
    fmt::format_to(out, R"(,"ad":{},"consent":{})", overlay->showingAd(),
                   overlay->showingConsent());
    // The countdown and the button rectangles are written only while their panel shows, so a
    // reader should look at the two flags first.
    if (overlay->showingAd()) {
        fmt::format_to(out, R"(,"adCountdown":{:.2f})", overlay->countdownLeft());
        rect("adClose", overlay->closeButton());
    }
    if (overlay->showingConsent()) {
        rect("consentAccept", overlay->acceptButton());
        rect("consentDecline", overlay->declineButton());
    }
}

}  // namespace ridgeline
