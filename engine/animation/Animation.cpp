/*
 * Keeps one state per clip name and, on each Advance, moves fades and times on, blends the running
 * states into a bone table they share, and writes the result to the transforms. Play, CrossFade
 * and the queue only change state fields; no bone moves until Sample runs. The order inside
 * Advance matters: fades and times, then the pose, then the ending of Once clips, and the queue
 * last. States refer to bones by index, which works because the table only grows and is never
 * reordered.
 */
#include "engine/animation/Animation.h"

#include <algorithm>

#include "engine/animation/AnimationSubsystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/util/Log.h"

namespace engine {

// Replacing a clip keeps the same state object, so pointers to it stay good and its time, weight
// and enabled flag carry over. The track table is marked stale because its indices follow the old
// clip's tracks. `c` must not be null; both callers check it first.
AnimationState& Animation::StateFor(const AnimationClipPtr& c, std::string_view name) {
    for (auto& s : states_)
        if (s->name_ == name) {
            s->clip_ = c;
            s->wrapMode = c->wrapMode;
            s->bonesResolved = false;
            return *s;
        }
    auto s = std::make_unique<AnimationState>();
    s->name_ = std::string(name);
    s->clip_ = c;
    s->wrapMode = c->wrapMode;
    states_.push_back(std::move(s));
    return *states_.back();
}

void Animation::AddClip(const AnimationClipPtr& c) {
    if (c) AddClip(c, c->name);
}

void Animation::AddClip(const AnimationClipPtr& c, std::string_view name) {
    if (!c) {
        Log::Warn("Animation on \"{}\": AddClip(\"{}\") without a clip is ignored",
                  gameObject().name(), name);
        return;
    }
    StateFor(c, name);
}

// Destroys the state, so pointers taken from GetState end here. A queued entry of that name stays
// and is looked up again when its turn comes.
void Animation::RemoveClip(std::string_view name) {
    std::erase_if(states_, [&](const auto& s) { return s->name_ == name; });
}

AnimationClipPtr Animation::GetClip(std::string_view name) const {
    const AnimationState* s = GetState(name);
    return s ? s->clip_ : nullptr;
}

AnimationState* Animation::GetState(std::string_view name) const {
    for (const auto& s : states_)
        if (s->name_ == name) return s.get();
    return nullptr;
}

AnimationState* Animation::Require(std::string_view name, const char* what) {
    if (AnimationState* s = GetState(name)) return s;
    if (clip && clip->name == name) return &StateFor(clip, name);
    Log::Warn("Animation on \"{}\": {}(\"{}\"): no clip of that name; add it with AddClip",
              gameObject().name(), what, name);
    return nullptr;
}

// Leaves the bones where they are. StartState does not touch the weight, so whoever starts the
// state again has to set it.
void Animation::StopState(AnimationState& s) {
    s.enabled = false;
    s.time = 0.0f;
    s.weight = 0.0f;
    s.fading = false;
}

void Animation::StartState(AnimationState& s) {
    if (!s.enabled) {
        s.enabled = true;
        s.time = 0.0f;
    }
}

bool Animation::Play() {
    if (!clip) {
        Log::Warn("Animation on \"{}\": Play() without a default clip", gameObject().name());
        return false;
    }
    return Play(clip->name);
}

bool Animation::Play(std::string_view name) {
    AnimationState* target = Require(name, "Play");
    if (!target) return false;
    // The queue is left alone, so names queued earlier still follow once this clip ends.
    for (auto& s : states_)
        if (s.get() != target) StopState(*s);
    StartState(*target);
    target->weight = 1.0f;
    target->fading = false;
    return true;
}

void Animation::CrossFade(std::string_view name, float fadeLength) {
    AnimationState* target = Require(name, "CrossFade");
    if (!target) return;
    if (fadeLength <= 0.0f) {
        Play(name);
        return;
    }
    // A constant rate (not "the rest over fadeLength") keeps repeated calls from
    // stretching the fade.
    const float rate = 1.0f / fadeLength;
    // Weights change by rate times dt: with a fadeLength of 0.3 a full swing takes 0.3 seconds,
    // and a clip caught at weight 0.4 is out after 0.12.
    for (auto& s : states_) {
        if (s.get() == target || !s->enabled) continue;
        s->fadeTarget = 0.0f;
        s->fadeSpeed = rate;
        s->fading = true;
    }
    // A target still running keeps its weight and climbs from there, so turning back in mid-fade
    // does not jump.
    if (!target->enabled) target->weight = 0.0f;
    StartState(*target);
    if (target->weight < 1.0f) {
        target->fadeTarget = 1.0f;
        target->fadeSpeed = rate;
        target->fading = true;
    }
}

void Animation::PlayQueued(std::string_view name) {
    // Looking the name up now logs a missing clip at the call and not when its turn comes.
    if (!Require(name, "PlayQueued")) return;
    if (!isPlaying()) {
        Play(name);
        return;
    }
    // A looping or ClampForever clip does not end by itself, so it holds the queue until it is
    // stopped or faded out.
    queue_.emplace_back(name);
}

void Animation::Stop() {
    for (auto& s : states_) StopState(*s);
    queue_.clear();
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = GetState(name)) StopState(*s);
}

void Animation::Rewind(std::string_view name) {
    if (AnimationState* s = GetState(name)) s->time = 0.0f;
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* s = GetState(name);
    return s && s->enabled;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled; });
}

void Animation::Advance(float dt) {
    for (auto& sp : states_) {
        AnimationState& s = *sp;
        if (!s.enabled) continue;
        if (s.fading) {
            const float step = s.fadeSpeed * dt;
            // Clamping lands the weight exactly on the target, which the equality test below
            // relies on: 0.05 with a step of 0.1 gives 0, not -0.05.
            if (s.weight < s.fadeTarget)
                s.weight = std::min(s.fadeTarget, s.weight + step);
            else
                s.weight = std::max(s.fadeTarget, s.weight - step);
            if (s.weight == s.fadeTarget) {
                s.fading = false;
                if (s.fadeTarget <= 0.0f) {
                    StopState(s);
                    continue;
                }
            }
        }
        s.time += dt * s.speed;
    }
    Sample();
    // Once clips end after their last pose has been applied.
    for (auto& sp : states_) {
        AnimationState& s = *sp;
        if (!s.enabled || s.wrapMode != WrapMode::Once) continue;
        // A backward clip ends at 0, which is also where StartState begins, so playing one
        // backwards needs its time set after Play.
        if ((s.speed >= 0.0f && s.time >= s.length()) || (s.speed < 0.0f && s.time <= 0.0f)) {
            StopState(s);
        }
    }
    if (!queue_.empty() && !isPlaying()) {
        // Copied because the erase destroys the queued string before Play reads the name. At most
        // one entry starts per Advance, and its first pose comes with the next one.
        const std::string next = queue_.front();
        queue_.erase(queue_.begin());
        Play(next);
    }
}

// Fills the state's track table with indices into bones_. A path that is not found stays -1 and is
// logged once, since the state counts as resolved afterwards; a bone added later is not picked up
// until the clip is replaced.
void Animation::ResolveBones(AnimationState& s) {
    s.boneOfTrack.assign(s.clip_->tracks.size(), -1);
    for (size_t i = 0; i < s.clip_->tracks.size(); ++i) {
        const std::string& path = s.clip_->tracks[i].path;
        Transform* t = path.empty() ? &transform() : transform().Find(path);
        if (!t) {
            Log::Warn("Animation on \"{}\": clip \"{}\" animates \"{}\", which is not below it",
                      gameObject().name(), s.clip_->name, path);
            continue;
        }
        int index = -1;
        // States that animate the same transform must share one entry, or their values would
        // overwrite each other instead of blending.
        for (size_t b = 0; b < bones_.size(); ++b)
            if (bones_[b].transform.Get() == t) index = static_cast<int>(b);
        if (index < 0) {
            bones_.push_back(Bone{Ref<Transform>(t)});
            index = static_cast<int>(bones_.size()) - 1;
        }
        s.boneOfTrack[i] = index;
    }
    s.bonesResolved = true;
}

void Animation::Sample() {
    bool any = false;
    // Resolving can grow bones_, so it is finished before the second pass takes references into
    // it.
    for (auto& sp : states_) {
        AnimationState& s = *sp;
        if (!s.enabled || s.weight <= 0.0f || !s.clip_) continue;
        if (!s.bonesResolved) ResolveBones(s);
        any = true;
    }
    // With nothing contributing, the bones keep their last pose.
    if (!any) return;
    for (Bone& b : bones_) {
        b.position = Vector3(0.0f);
        b.rotation = Vector4(0.0f);
        b.scale = Vector3(0.0f);
        b.positionWeight = b.rotationWeight = b.scaleWeight = 0.0f;
    }
    for (auto& sp : states_) {
        const AnimationState& s = *sp;
        if (!s.enabled || s.weight <= 0.0f || !s.clip_) continue;
        const float t = s.WrappedTime();
        const float w = s.weight;
        const auto& tracks = s.clip_->tracks;
        for (size_t i = 0; i < tracks.size(); ++i) {
            const int bi = s.boneOfTrack[i];
            if (bi < 0) continue;
            Bone& b = bones_[static_cast<size_t>(bi)];
            if (auto p = AnimationClip::SampleVector(tracks[i].position, t)) {
                b.position += *p * w;
                b.positionWeight += w;
            }
            if (auto q = AnimationClip::SampleRotation(tracks[i].rotation, t)) {
                Vector4 v(q->x, q->y, q->z, q->w);
                // Same hemisphere as what is gathered so far, or the blend cancels out.
                if (glm::dot(v, b.rotation) < 0.0f) v = -v;
                b.rotation += v * w;
                b.rotationWeight += w;
            }
            if (auto sc = AnimationClip::SampleVector(tracks[i].scale, t)) {
                b.scale += *sc * w;
                b.scaleWeight += w;
            }
        }
    }
    for (Bone& b : bones_) {
        Transform* t = b.transform.Get();
        if (!t) continue;
        // Dividing by the gathered weight means weights need not add up to 1: positions 2 and 8 at
        // weights 0.25 and 0.5 give 4.5 / 0.75 = 6. A channel without keys has weight 0 and leaves
        // the transform's own value.
        if (b.positionWeight > 0.0f) t->SetLocalPosition(b.position / b.positionWeight);
        if (b.rotationWeight > 0.0f)
            t->SetLocalRotation(Quaternion(b.rotation.w, b.rotation.x, b.rotation.y, b.rotation.z));
        if (b.scaleWeight > 0.0f) t->SetLocalScale(b.scale / b.scaleWeight);
    }
}

void Animation::OnEnable() {
    Engine::Current().Get<AnimationSubsystem>().Register(*this);
    if (playAutomatically && clip && !isPlaying()) Play();
}

void Animation::Start() {
    // Every clip finds its bones now, as the object arrives: done at a clip's first
    // play, the lookups and the track table fell into the frames of play.
    for (auto& s : states_)
        if (!s->bonesResolved) ResolveBones(*s);
    // Second chance for a default clip assigned after OnEnable ran; isPlaying keeps it from
    // replacing a clip already started.
    if (playAutomatically && clip && !isPlaying()) Play();
}

// States stay enabled, so playback resumes where it was when the component is enabled again. The
// lookups here accept a missing engine or subsystem, unlike those in OnEnable.
void Animation::OnDisable() {
    if (Engine* e = Engine::TryCurrent())
        if (AnimationSubsystem* a = e->Find<AnimationSubsystem>()) a->Unregister(*this);
}

}  // namespace engine
