#include "game/level/ShotRecorder.h"

#include <algorithm>
#include <functional>

#include "engine/core/Time.h"
#include "engine/util/Log.h"
#include "game/core/PhysicsLayersAndTags.h"
#include "game/level/ShotReplayFile.h"

ShotRecorder* ShotRecorder::current_ = nullptr;

namespace {

// Every bone below the root, depth first (the root itself moves with the first one).
void CollectNames(const engine::Transform& t, std::vector<std::string>& out) {
    for (const engine::Transform* child : t.children()) {
        out.push_back(child->gameObject().name());
        CollectNames(*child, out);
    }
}

}  // namespace

engine::Transform* ShotRecorder::FindBone(engine::Transform& t, const std::string& name) {
    for (engine::Transform* child : t.children()) {
        if (child->gameObject().name() == name) return child;
        if (engine::Transform* found = FindBone(*child, name)) return found;
    }
    return nullptr;
}

void ShotRecorder::Awake() {
    current_ = this;
}

void ShotRecorder::Start() {
    if (!saveFolder.empty() && !saver_)
        saver_ = std::make_unique<ReplaySaver>(ShotReplayFile::In(saveFolder));
}

void ShotRecorder::OnDestroy() {
    if (current_ == this) current_ = nullptr;
    saver_.reset();  // waits for a kill still being written
}

void ShotRecorder::WaitForSaves() {
    if (saver_) saver_->Wait();
}

void ShotRecorder::Prepare() {
    // The field's first animals come with the level's first frames; one look every
    // second is enough for a level that has none yet.
    if (--prepareWait_ > 0) return;
    prepareWait_ = 50;
    for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag(Tags::Enemy)) {
        if (!go->activeInHierarchy()) continue;
        boneNames_.clear();
        CollectNames(go->transform(), boneNames_);
        SizeRing();
        prepared_ = true;
        return;
    }
}

void ShotRecorder::SizeRing() {
    // For the largest field up front and touched now, so that neither a shot nor a
    // larger wave later grows it (a few megabytes of fresh pages cost a millisecond).
    const size_t nb = boneNames_.size();
    if (samples_.size() < kRingSteps) samples_.assign(kRingSteps, {});
    if (present_.size() < kRingSteps * kMaxAnimals) present_.assign(kRingSteps * kMaxAnimals, 0);
    if (poses_.size() < kRingSteps * kMaxAnimals * nb)
        poses_.assign(kRingSteps * kMaxAnimals * nb, {});
    bones_.reserve(kMaxAnimals * nb);
    animals_.reserve(kMaxAnimals);
}

size_t ShotRecorder::BytesPerSecond() const {
    const size_t perStep = sizeof(ShotReplay::Sample) +
                           animals_.size() * (1 + boneNames_.size() * sizeof(ShotReplay::Pose));
    return static_cast<size_t>(static_cast<float>(perStep) / 0.02f);
}

void ShotRecorder::NoteTrigger(engine::GameObject& bullet, engine::Transform& eye) {
    // A second shot before the first one killed starts over: only a killing bullet's
    // flight is worth keeping, and it is the latest one fired.
    if (filming_ && killed_ >= 0) Finish();
    StartFilming(bullet, eye);
}

void ShotRecorder::StartFilming(engine::GameObject& bullet, engine::Transform& eye) {
    filming_ = true;
    bullet_ = bullet;
    eye_ = eye.gameObject();
    count_ = 0;
    killed_ = -1;
    stillSteps_ = 0;
    bulletGoneAt_ = -1.0;
    startedAt_ = engine::Time::fixedTime();
    animals_.clear();
    // The bones are named after the field's first animals, taken before any shot:
    // an animal hit since carries the blood of the hit below it, which is no bone
    // (and would grow the ring in the frame of a shot).
    if (!prepared_) boneNames_.clear();
    for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag(Tags::Enemy)) {
        if (!go->activeInHierarchy()) continue;
        if (boneNames_.empty()) CollectNames(go->transform(), boneNames_);
        if (animals_.size() == kMaxAnimals) break;
        animals_.push_back({go, 0, false});
    }
    const size_t nb = boneNames_.size();
    bones_.assign(animals_.size() * nb, nullptr);
    for (size_t a = 0; a < animals_.size(); ++a) {
        animals_[a].firstBone = a * nb;
        Resolve(*animals_[a].root, a * nb);
    }
    SizeRing();  // at once only when the level began without animals
    Sample();
}

void ShotRecorder::Resolve(engine::GameObject& root, size_t firstBone) {
    for (size_t b = 0; b < boneNames_.size(); ++b)
        bones_[firstBone + b] = FindBone(root.transform(), boneNames_[b]);
}

void ShotRecorder::FixedUpdate() {
    if (!filming_) {
        if (!prepared_) Prepare();
        return;
    }
    Sample();
    const double now = engine::Time::fixedTime();
    if (killed_ < 0) {
        // A miss: film on briefly for a bullet still flying, then give the ring up.
        if (!bullet_ && bulletGoneAt_ < 0.0) bulletGoneAt_ = now;
        if ((bulletGoneAt_ >= 0.0 && now - bulletGoneAt_ > 1.0) || count_ >= kRingSteps * 4) Stop();
        return;
    }
    const bool still = stillSteps_ >= kStillSteps && now - killedAt_ > 0.3;
    const bool full = count_ - killSample_ + 1 >= kRingSteps;
    if (still || full || now - killedAt_ >= kLongestFall || !animals_[killed_].root) Finish();
}

void ShotRecorder::Sample() {
    const size_t slot = count_ % kRingSteps;
    ShotReplay::Sample& s = samples_[slot];
    s.time = static_cast<float>(engine::Time::fixedTime() - startedAt_);
    s.bulletInFlight = static_cast<bool>(bullet_);
    if (s.bulletInFlight) s.bullet = bullet_->transform().position();
    if (eye_) s.eye = {eye_->transform().position(), eye_->transform().rotation()};
    const size_t nb = boneNames_.size();
    for (size_t a = 0; a < animals_.size(); ++a) {
        Animal& animal = animals_[a];
        const bool here = animal.root && animal.root->activeInHierarchy();
        present_[slot * animals_.size() + a] = here ? 1 : 0;
        if (!here) continue;
        ShotReplay::Pose* out = &poses_[(slot * animals_.size() + a) * nb];
        const engine::Transform& root = animal.root->transform();
        for (size_t b = 0; b < nb; ++b) {
            const engine::Transform* bone = bones_[animal.firstBone + b];
            const engine::Transform& t = bone ? *bone : root;
            out[b] = {t.position(), t.rotation()};
        }
    }
    if (killed_ >= 0 && count_ > 0) {
        // Still when no bone of the corpse moved: the limbs fall on after the trunk.
        const size_t prev = (count_ - 1) % kRingSteps;
        const ShotReplay::Pose* now = &poses_[(slot * animals_.size() + killed_) * nb];
        const ShotReplay::Pose* before = &poses_[(prev * animals_.size() + killed_) * nb];
        float moved = 0.0f;
        for (size_t b = 0; b < nb; ++b)
            moved = std::max(moved, glm::distance(now[b].position, before[b].position));
        stillSteps_ = moved < kStillMetres ? stillSteps_ + 1 : 0;
    }
    ++count_;
}

void ShotRecorder::NoteKill(engine::GameObject& animal, engine::GameObject& corpse,
                            float distance) {
    if (!filming_ || killed_ >= 0) return;
    for (size_t a = 0; a < animals_.size(); ++a) {
        if (animals_[a].root.Get() != &animal) continue;
        // From here on the track films the corpse, which has the animal's bone names.
        killed_ = static_cast<int>(a);
        animals_[a].root = corpse;
        animals_[a].killed = true;
        Resolve(corpse, animals_[a].firstBone);
        killSample_ = count_ == 0 ? 0 : count_ - 1;
        killDistance_ = distance;
        // A copy's " (Clone)" is no part of the kind's name.
        killKind_ = animal.name().substr(0, animal.name().find(" ("));
        killedAt_ = engine::Time::fixedTime();
        return;
    }
}

ShotReplay ShotRecorder::Cut() const {
    ShotReplay out;
    out.level = level;
    out.distance = killDistance_;
    out.boneNames = boneNames_;
    const size_t first = count_ > kRingSteps ? count_ - kRingSteps : 0;
    const size_t n = count_ - first;
    const size_t nb = boneNames_.size();
    const size_t na = animals_.size();
    out.hitSample = static_cast<uint32_t>(killSample_ >= first ? killSample_ - first : 0);
    out.samples.reserve(n);
    const float t0 = samples_[first % kRingSteps].time;
    for (size_t i = first; i < count_; ++i) {
        ShotReplay::Sample s = samples_[i % kRingSteps];
        s.time -= t0;
        out.samples.push_back(s);
    }
    // The killed animal and those near it where it fell.
    const size_t hitSlot = (first + out.hitSample) % kRingSteps;
    const engine::Vector3 at = poses_[(hitSlot * na + killed_) * nb].position;
    for (size_t a = 0; a < na; ++a) {
        const size_t slot = hitSlot * na + a;
        if (static_cast<int>(a) != killed_ &&
            (!present_[slot] || glm::distance(poses_[slot * nb].position, at) > kNearMetres))
            continue;
        ShotReplay::Track track;
        track.killed = static_cast<int>(a) == killed_;
        track.present.reserve(n);
        track.bones.reserve(n * nb);
        for (size_t i = first; i < count_; ++i) {
            const size_t k = (i % kRingSteps) * na + a;
            track.present.push_back(present_[k]);
            track.bones.insert(track.bones.end(), poses_.begin() + static_cast<long>(k * nb),
                               poses_.begin() + static_cast<long>((k + 1) * nb));
        }
        out.tracks.push_back(std::move(track));
    }
    return out;
}

void ShotRecorder::Finish() {
    Stop();
    if (killed_ < 0 || boneNames_.empty()) return;
    auto replay = std::make_shared<ShotReplay>(Cut());
    replay->kind = killKind_;
    if (levelLongest_ && levelLongest_->distance >= replay->distance) return;
    levelLongest_ = replay;
    if (saveFolder.empty()) return;
    if (!saver_ || saver_->file() != ShotReplayFile::In(saveFolder))
        saver_ = std::make_unique<ReplaySaver>(ShotReplayFile::In(saveFolder));
    saver_->Offer(std::move(replay));
}
