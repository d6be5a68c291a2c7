// ShotRecorder: films every shot of a level as it flies, so that a kill can be
// watched again. From the trigger pull it samples, once per physics step, the bullet,
// the shooter's view and the bone poses of the animals on the field into a bounded
// ring; when a bullet kills, it follows the corpse until it lies still, then keeps the
// kill (with the animals near it) if it is the level's longest, and saves it to the
// data folder when it is the longest kill ever. The ring is made before the first shot
// and the file is written off the main thread, so a shot's frames pay for neither.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/level/ReplaySaver.h"
#include "game/level/ShotReplay.h"

class ShotRecorder : public engine::Component {
public:
    // The ring: steps of the current shot kept at most. At the normal 50 steps a
    // second this is 15 s of game time; slow motion makes more steps of it.
    static constexpr size_t kRingSteps = 768;
    static constexpr size_t kMaxAnimals = 10;
    // A corpse lies still when none of its bones moves more than this for kStillSteps.
    static constexpr float kStillMetres = 0.01f;
    static constexpr int kStillSteps = 20;
    static constexpr float kLongestFall = 4.0f;  // game seconds filmed after the kill
    static constexpr float kNearMetres = 40.0f;  // animals this close to the kill stay in it

    int level = 0;                     // set by the scene builder
    std::filesystem::path saveFolder;  // where the longest kill ever goes; empty: not saved

    // The first bone of that name below `root`, depth first; how a pose finds its bones.
    static engine::Transform* FindBone(engine::Transform& root, const std::string& name);

    // The recorder of the running level, if it has one.
    static ShotRecorder* Current() { return current_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    // The gun fired `bullet` from `eye`, the shooter's own camera.
    void NoteTrigger(engine::GameObject& bullet, engine::Transform& eye);
    // `animal` died at `distance` metres and `corpse` took its pose.
    void NoteKill(engine::GameObject& animal, engine::GameObject& corpse, float distance);

    // The level's longest kill so far, or null.
    const std::shared_ptr<const ShotReplay>& levelLongest() const { return levelLongest_; }
    // Ring bytes per second of game time at the normal step, for the current field.
    size_t BytesPerSecond() const;
    // Blocks until the kills handed to the file so far are written (or found shorter).
    // For tests; never from a frame.
    void WaitForSaves();

private:
    struct Animal {
        engine::Ref<engine::GameObject> root;
        size_t firstBone = 0;  // into bones_
        bool killed = false;
    };
    void StartFilming(engine::GameObject& bullet, engine::Transform& eye);
    // Sizes the ring for kMaxAnimals of the field's kind, once, before any shot.
    void Prepare();
    void SizeRing();
    void Sample();
    void Finish();
    void Stop() { filming_ = false; }
    ShotReplay Cut() const;
    // The bones named in boneNames_ under `root`, in that order (null where missing).
    void Resolve(engine::GameObject& root, size_t firstBone);

    static ShotRecorder* current_;

    bool filming_ = false;
    engine::Ref<engine::GameObject> bullet_;
    engine::Ref<engine::GameObject> eye_;
    std::vector<std::string> boneNames_;
    std::vector<engine::Transform*> bones_;  // per animal, boneNames_.size() each
    std::vector<Animal> animals_;
    // The ring: samples and, per sample, per animal, a presence flag and its poses.
    std::vector<ShotReplay::Sample> samples_;
    std::vector<uint8_t> present_;
    std::vector<ShotReplay::Pose> poses_;
    size_t count_ = 0;  // samples taken in this shot (the ring holds the last kRingSteps)
    double startedAt_ = 0.0;
    double bulletGoneAt_ = -1.0;
    // The kill of this shot.
    int killed_ = -1;
    size_t killSample_ = 0;
    float killDistance_ = 0.0f;
    std::string killKind_;
    double killedAt_ = 0.0;
    int stillSteps_ = 0;

    std::shared_ptr<const ShotReplay> levelLongest_;
    std::unique_ptr<ReplaySaver> saver_;  // made with the level when it has a save folder
    bool prepared_ = false;
    int prepareWait_ = 0;  // physics steps until the next look for the field's kind
};
