// HunterRecords: the hunter's records across runs (shots, hits, head shots, longest
// kill, kills per animal kind), the persister's second asset, after GameData. Data
// folders from before the records have no file for it and start with empty records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/PersistentAsset.h"

class HunterRecords final : public PersistentAsset {
public:
    struct KindKills {
        std::string Kind;
        int32_t Kills = 0;
        template <class V>
        void Fields(V& v) {
            v("Kind", Kind);
            v("Kills", Kills);
        }
    };

    // What is stored, in this order. A newer game may add fields; this one ignores them.
    int32_t Shots = 0;
    int32_t Hits = 0;  // bullets that struck an animal
    int32_t HeadShots = 0;
    float LongestKill = 0.0f;      // metres from the muzzle to the killing hit
    std::vector<KindKills> Kills;  // in the order the kinds were first killed
    // The kind the longest kill brought down; empty in files from before it was kept.
    std::string LongestKillKind;

    template <class V>
    void Fields(V& v) {
        v("Shots", Shots);
        v("Hits", Hits);
        v("HeadShots", HeadShots);
        v("LongestKill", LongestKill);
        v("Kills", Kills);
        v("LongestKillKind", LongestKillKind);
    }

    // Its position in the persister's list, after GameData's 0: the file number.
    static constexpr std::size_t kFileIndex = 1;

    std::string ToJson() const override;
    engine::Result<void> OverwriteFromJson(std::string_view json) override;

    // --- What play adds (in memory until saved) ---
    void NoteShot();  // one pull of the trigger
    // A bullet struck a live animal. One bullet may strike body and head in the same
    // step: that is one hit, a head shot if either part was the head. `bullet` tells
    // the bullets apart (any id unique among the live ones).
    void NoteHit(uint64_t bullet, bool head);
    // `kind` is the animal's name, e.g. "Lion"; a copy's "(Clone)" is not part of it.
    void NoteKill(std::string_view kind, float distance);

    int32_t TotalKills() const;
    int32_t KillsOf(std::string_view kind) const;
    // Hits as a share of the shots, 0..100 (0 before the first shot).
    double AccuracyPercent() const;
    // Lines for ridgeline-tool, e.g. "Longest kill: 231 m (Lion)".
    std::vector<std::string> Describe() const;

    // Changed since the last save (set by the Note calls, cleared by MarkSaved).
    bool unsaved() const { return unsaved_; }
    void MarkSaved() { unsaved_ = false; }

    // The one asset of this run, shared like GameData's.
    static std::shared_ptr<HunterRecords> Shared();

private:
    bool unsaved_ = false;
    // The bullet of the latest hit: a bullet's strikes come one after the other.
    uint64_t lastBullet_ = 0;
    bool lastWasHead_ = false;
};
