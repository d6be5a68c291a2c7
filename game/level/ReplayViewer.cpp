/*
 * Plays a recorded shot back by posing figures, a bullet and a camera from its samples. Queue and
 * Watch leave the film in a static slot that outlasts the scene change, and Start looks up the
 * bones once. Seek is the centre: it turns a time into sample_ and blend_, from which Pose and
 * PlaceCamera do their work. Update reads the input first, since that may move time_, and then
 * seeks once per frame. OnGUI draws from the same state.
 */
#include "game/level/ReplayViewer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "game/level/ShotRecorder.h"

namespace {

using engine::Vector3;
namespace math = engine::math;

// OnGUI indexes this by the View value, so the names must keep the order and number of that enum.
constexpr const char* kViewNames[] = {"Orbit",    "Bullet follow", "Fast hit",
                                      "Hit slow", "Slow hit",      "Shooter's view"};

}  // namespace

namespace {
ReplayViewer::Queued& Slot() {
    static ReplayViewer::Queued film;
    return film;
}
}  // namespace

void ReplayViewer::Queue(Queued film) {
    Slot() = std::move(film);
}

const ReplayViewer::Queued& ReplayViewer::queued() {
    return Slot();
}

void ReplayViewer::Watch(std::shared_ptr<const ShotReplay> film, std::function<void()> onLeave) {
    // Queued before the load is requested, so the film is in place by the time the new scene looks
    // for it.
    Queue({std::move(film), std::move(onLeave), -1.0f});
    engine::Engine::Current().scenes().LoadScene("Replay");
}

void ReplayViewer::Start() {
    if (!replay) return;
    // One list per figure, also for a missing one, so that index t means the same in figures,
    // bones_ and the tracks. Bones that are not found should likewise keep their slot, as Pose
    // matches them to the recording by index and skips nulls.
    bones_.assign(figures.size(), {});
    for (size_t t = 0; t < figures.size(); ++t) {
        if (!figures[t]) continue;
        for (const std::string& name : replay->boneNames)
            bones_[t].push_back(ShotRecorder::FindBone(figures[t]->transform(), name));
    }
    // If several tracks are marked as killed, the last one is followed.
    for (size_t t = 0; t < replay->tracks.size(); ++t)
        if (replay->tracks[t].killed) killedTrack_ = static_cast<int>(t);
    // The camera aims at the body, where the trunk is: the first bone below the model.
    bodyBone_ = replay->boneNames.size() > 1 ? 1 : 0;
    if (replay->samples.size() > replay->hitSample) {
        const Vector3 d =
            replay->samples[replay->hitSample].bullet - replay->samples.front().bullet;
        // A shot of no length has no direction, and normalizing it would give NaN; the default
        // direction stays instead.
        if (glm::length(d) > 1e-3f) shotForward_ = glm::normalize(d);
    }
    // Comes last because it poses and places the camera at once, which needs the bones, the killed
    // track and the shot direction set above.
    Seek(startAt);
}

void ReplayViewer::Seek(float seconds) {
    if (!replay || replay->samples.empty()) return;
    time_ = std::clamp(seconds, 0.0f, replay->duration());
    const auto& s = replay->samples;
    // Finds the first sample later than time_; the one before it is the current one. With samples
    // at 0, 0.1 and 0.2 s and time_ at 0.15, sample_ becomes 1 and blend_ 0.5.
    const auto after = std::upper_bound(
        s.begin(), s.end(), time_, [](float t, const ShotReplay::Sample& x) { return t < x.time; });
    sample_ = after == s.begin() ? 0 : static_cast<size_t>(after - s.begin()) - 1;
    const size_t next = std::min(sample_ + 1, s.size() - 1);
    const float span = s[next].time - s[sample_].time;
    // On the last sample next equals sample_ and the span is zero, so the blend is 0 instead of a
    // division by zero.
    blend_ = span > 1e-6f ? std::clamp((time_ - s[sample_].time) / span, 0.0f, 1.0f) : 0.0f;
    Pose();
    PlaceCamera();
}

void ReplayViewer::Update() {
    if (!replay || replay->samples.empty()) return;
    ReadInput();
    float t = time_;
    // Real time: the film plays at its own pace whatever the game's time scale.
    if (playing) t += engine::Time::unscaledDeltaTime() * kSpeeds[speedIndex];
    if (t >= replay->duration()) playing = false;
    Seek(t);
}

void ReplayViewer::ReadInput() {
    using engine::Input;
    if (Input::GetKeyDown("space") || Input::GetPadDown(engine::PadControl::A)) {
        // Play at the end starts over; without the rewind Update would find the film finished and
        // pause it again in the same frame.
        if (!playing && time_ >= replay->duration()) time_ = 0.0f;
        playing = !playing;
    }
    if (Input::GetKeyDown("s") || Input::GetPadDown(engine::PadControl::X))
        speedIndex = (speedIndex + 1) % static_cast<int>(std::size(kSpeeds));
    if (Input::GetKeyDown("v") || Input::GetPadDown(engine::PadControl::Y))
        view = static_cast<View>((static_cast<int>(view) + 1) % static_cast<int>(View::Count));
    for (int k = 0; k < static_cast<int>(View::Count); ++k)
        if (Input::GetKeyDown(std::to_string(k))) view = static_cast<View>(k);
    // Scrubbing: a tenth of the shot a second, held; stepping pauses.
    const float scrub = (Input::GetKey("right") ? 1.0f : 0.0f) -
                        (Input::GetKey("left") ? 1.0f : 0.0f) +
                        Input::GetPadAxis(engine::PadAxis::LeftX);
    // The threshold ignores a stick resting slightly off centre, which would otherwise keep
    // pausing the film. time_ may leave the film's range here, as Seek clamps it later in the
    // frame.
    if (std::abs(scrub) > 0.2f) {
        playing = false;
        time_ += scrub * replay->duration() * 0.1f * engine::Time::unscaledDeltaTime();
    }
    if (Input::GetKeyDown("home")) time_ = 0.0f;

    // Orbit: drag with the left button (away from the timeline), or the right stick;
    // wheel or triggers zoom.
    if (!ScrubWithMouse() && Input::GetMouseButton(0)) {
        const engine::Vector2 d = Input::mouseDelta();
        yaw += d.x * 0.3f;
        pitch -= d.y * 0.3f;
    }
    // The sticks and triggers give a rate and so are scaled by the frame time, while the mouse
    // delta is already the movement of this frame.
    const float dt = engine::Time::unscaledDeltaTime();
    yaw += Input::GetPadAxis(engine::PadAxis::RightX) * 90.0f * dt;
    pitch += Input::GetPadAxis(engine::PadAxis::RightY) * 60.0f * dt;
    // Kept short of 90 degrees, where the camera would look straight down and the up vector could
    // no longer fix its roll. Yaw needs no limit, since only its sine and cosine are used.
    pitch = std::clamp(pitch, -10.0f, 85.0f);
    float zoom = -Input::mouseScrollDelta().y * 0.1f;
    zoom += (Input::GetPadAxis(engine::PadAxis::LeftTrigger) -
             Input::GetPadAxis(engine::PadAxis::RightTrigger)) *
            dt;
    // Zoom scales the distance instead of adding to it, so a step is finer close up: a wheel delta
    // of 1 takes 10 to 9, and 2 to 1.8.
    distance = std::clamp(distance * (1.0f + zoom), 1.5f, 60.0f);

    if ((Input::GetKeyDown("escape") || Input::GetPadDown(engine::PadControl::B)) && onLeave)
        onLeave();
}

Vector3 ReplayViewer::BonePosition(size_t track, size_t bone) const {
    const ShotReplay::Track& t = replay->tracks[track];
    const size_t next = std::min(sample_ + 1, replay->samples.size() - 1);
    const Vector3 a = replay->BoneAt(t, sample_, bone).position;
    // Without a pose in the next sample there is nothing to blend towards, so the bone holds its
    // current place.
    if (!t.present[next]) return a;
    return glm::mix(a, replay->BoneAt(t, next, bone).position, blend_);
}

Vector3 ReplayViewer::BulletAt() const {
    const auto& s = replay->samples;
    const size_t next = std::min(sample_ + 1, s.size() - 1);
    if (!s[next].bulletInFlight) return s[sample_].bullet;
    return glm::mix(s[sample_].bullet, s[next].bullet, blend_);
}

void ReplayViewer::Pose() {
    const size_t next = std::min(sample_ + 1, replay->samples.size() - 1);
    for (size_t t = 0; t < figures.size() && t < replay->tracks.size(); ++t) {
        if (!figures[t]) continue;
        const ShotReplay::Track& track = replay->tracks[t];
        const bool here = track.present[sample_] != 0;
        if (figures[t]->activeSelf() != here) figures[t]->SetActive(here);
        if (!here) continue;
        // An animal that is gone in the next sample keeps this pose until then, instead of easing
        // towards a pose it does not have.
        const bool eased = track.present[next] != 0;
        // Parents before children: the bones are in the rig's order, roots first.
        for (size_t b = 0; b < bones_[t].size(); ++b) {
            engine::Transform* bone = bones_[t][b];
            if (!bone) continue;
            const ShotReplay::Pose& p = replay->BoneAt(track, sample_, b);
            engine::Quaternion q = ShotReplay::Unit(p.rotation);
            Vector3 at = p.position;
            if (eased) {
                const ShotReplay::Pose& n = replay->BoneAt(track, next, b);
                q = math::Slerp(q, ShotReplay::Unit(n.rotation), blend_);
                at = glm::mix(at, n.position, blend_);
            }
            // Moving a bone carries its children along; each child is then put right in its own,
            // later turn of the loop.
            bone->SetPositionAndRotation(at, q);
        }
    }
    if (bullet) {
        const bool flying = replay->samples[sample_].bulletInFlight;
        if (bullet->activeSelf() != flying) bullet->SetActive(flying);
        if (flying) bullet->transform().SetPosition(BulletAt());
    }
}

Vector3 ReplayViewer::Focus() const {
    // From the hit sample on the camera turns to the animal, even if the bullet is still flying.
    if (replay->samples[sample_].bulletInFlight && sample_ < replay->hitSample) return BulletAt();
    if (killedTrack_ >= 0) return BonePosition(static_cast<size_t>(killedTrack_), bodyBone_);
    return BulletAt();
}

void ReplayViewer::PlaceCamera() {
    if (!camera) return;
    engine::Transform& cam = camera->transform();
    const Vector3 focus = Focus();
    // The hit views wait at the animal from the start, while focus is still on the bullet. Without
    // a kill the two are the same point.
    const Vector3 kill =
        killedTrack_ >= 0 ? BonePosition(static_cast<size_t>(killedTrack_), bodyBone_) : focus;
    const Vector3 right = glm::normalize(glm::cross(math::kUp, shotForward_));
    Vector3 at = focus;
    Vector3 lookAt = focus;
    float fov = 60.0f;
    switch (view) {
        case View::Orbit: {
            const float y = yaw * math::kDeg2Rad, p = pitch * math::kDeg2Rad;
            // Yaw 0 looks along the shot from behind the focus.
            const Vector3 back = -shotForward_;
            // The tiny offset keeps normalize from getting a zero vector when the shot ran
            // straight up or down.
            const Vector3 flat = glm::normalize(Vector3(back.x, 0.0f, back.z) + Vector3(1e-6f));
            const Vector3 side = glm::normalize(glm::cross(math::kUp, flat));
            // Yaw turns within the level plane from flat towards side, then pitch lifts the
            // result. At yaw 0, pitch 30 and distance 10 the camera stands about 8.7 behind the
            // focus and 5 above it.
            const Vector3 dir =
                (flat * std::cos(y) + side * std::sin(y)) * std::cos(p) + math::kUp * std::sin(p);
            at = focus + dir * distance;
            break;
        }
        case View::BulletFollow:
            // Beside and behind the bullet, as the follow camera rides along.
            at = focus + right * 1.5f - shotForward_ * 1.5f + math::kUp * 0.3f;
            // The comparison counts as 0 or 1, so the view is 20 degrees wide before the hit and
            // 60 from the hit sample on.
            fov = 20.0f + 40.0f * static_cast<float>(sample_ >= replay->hitSample);
            break;
        case View::FastHit:
            // Back along the line of fire from the animal, looking at it.
            at = kill - shotForward_ * 15.0f + math::kUp * 1.0f;
            lookAt = kill;
            break;
        case View::HitSlow:
        case View::SlowHit:
            at = kill - shotForward_ * 15.0f + right * 3.0f + math::kUp * 1.5f;
            lookAt = kill;
            fov = 35.0f;
            break;
        case View::Slowmotion: {
            // The recorded eye has its own rotation, so this case sets the camera itself and
            // returns before the look-at step.
            const ShotReplay::Pose& eye = replay->samples[sample_].eye;
            cam.SetPositionAndRotation(eye.position, ShotReplay::Unit(eye.rotation));
            camera->fieldOfView = 60.0f;
            return;
        }
        case View::Count:
            break;
    }
    const Vector3 dir = lookAt - at;
    // With the camera on its target there is no direction to look in; it keeps its last pose.
    if (glm::length(dir) < 1e-4f) return;
    cam.SetPositionAndRotation(at, math::LookRotation(glm::normalize(dir), math::kUp));
    camera->fieldOfView = fov;
}

// Both the drawing and the mouse test take the bar from here, so they agree at any screen size. At
// 1280 by 720 it starts at x 40, y 650 and is 1200 wide.
engine::Rect ReplayViewer::Timeline() const {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    return {40.0f, h - 70.0f, w - 80.0f, 8.0f};
}

bool ReplayViewer::ScrubWithMouse() {
    using engine::Input;
    const engine::Rect bar = Timeline();
    const engine::Vector3 mouse = Input::mousePosition();
    // The mouse counts y from the bottom and the GUI from the top: at height 720 a mouse y of 66
    // becomes 654, on the bar.
    const float x = mouse.x, y = static_cast<float>(engine::Screen::height()) - mouse.y;
    // The bar is thin: a press up to a thumb's height above or below it takes it.
    constexpr float kReach = 16.0f;
    // Decided only when the button goes down, so a drag begun on the bar keeps scrubbing after it
    // leaves it, and one begun elsewhere goes on orbiting when it crosses it.
    if (Input::GetMouseButtonDown(0))
        scrubbing_ = x >= bar.x - kReach && x <= bar.xMax() + kReach && y >= bar.y - kReach &&
                     y <= bar.yMax() + kReach;
    if (!scrubbing_) return false;
    playing = false;
    // With the bar at x 40 and 1200 wide, a click at x 340 gives 0.25, a quarter of the film.
    const float share = bar.width > 0.0f ? std::clamp((x - bar.x) / bar.width, 0.0f, 1.0f) : 0.0f;
    time_ = share * replay->duration();
    // Let go after this frame's seek: a quick click is pressed and released in one frame.
    if (!Input::GetMouseButton(0)) scrubbing_ = false;
    return true;
}

void ReplayViewer::OnGUI() {
    if (!replay) return;
    // The timeline: the whole shot, the kill marked, where the playing stands.
    const engine::Rect bar = Timeline();
    const float left = bar.x, width = bar.width, top = bar.y;
    engine::GUI::Box(bar);
    // The floor keeps the divisions below defined for a film of zero length.
    const float duration = std::max(replay->duration(), 1e-3f);
    const float hitX = left + width * replay->samples[replay->hitSample].time / duration;
    engine::GUI::Box({hitX - 2.0f, top - 6.0f, 4.0f, 20.0f});
    const float x = left + width * time_ / duration;
    engine::GUI::Box({x - 6.0f, top - 8.0f, 12.0f, 24.0f});
    char line[160];
    std::snprintf(line, sizeof line, "%s   %.2f / %.2f s   x%.2f   %s   %d m %s",
                  playing ? "Playing" : "Paused", static_cast<double>(time_),
                  static_cast<double>(replay->duration()), static_cast<double>(kSpeeds[speedIndex]),
                  kViewNames[static_cast<int>(view)], static_cast<int>(replay->distance),
                  replay->kind.c_str());
    engine::GUI::Label({left, top - 40.0f, width, 30.0f}, line);
    engine::GUI::Label(
        {left, top + 16.0f, width, 30.0f},
        "Space play/pause   S slow   Left/Right or click the bar: scrub   V or 0-5 view   "
        "drag orbit   wheel zoom   Esc back");
}
