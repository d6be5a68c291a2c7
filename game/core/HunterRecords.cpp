/*
 * Keeps the hunter's counts in memory and turns them into totals, a percentage and text lines. The
 * Note calls raise the counters through Bump and set unsaved_, which HunterRecordsSaver reads to
 * decide whether to write the file. NoteHit also remembers the last bullet, so its result depends
 * on the order of the strikes.
 */
#include "game/core/HunterRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/serialization/ObjectJson.h"

namespace {

// Counters saturate: a record file edited by hand may start anywhere.
void Bump(int32_t& counter) {
    if (counter < std::numeric_limits<int32_t>::max()) ++counter;
}

// "Lion(Clone)" and "Lion (Clone)" both give "Lion". Only one suffix is taken off, and the result
// is a view into the caller's text, so it must be copied to outlive it.
std::string_view KindOf(std::string_view name) {
    constexpr std::string_view kClone = "(Clone)";
    if (name.size() >= kClone.size() && name.substr(name.size() - kClone.size()) == kClone)
        name.remove_suffix(kClone.size());
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    return name;
}

}  // namespace

std::string HunterRecords::ToJson() const {
    return engine::ObjectJson::Write(*this);
}

engine::Result<void> HunterRecords::OverwriteFromJson(std::string_view json) {
    return engine::ObjectJson::Overwrite(*this, json);
}

void HunterRecords::NoteShot() {
    Bump(Shots);
    unsaved_ = true;
}

// Bullet 7 striking body, then head, adds one hit and one head shot; another head strike by 7 adds
// nothing. Id 0 never matches, so each such strike counts as a new bullet.
void HunterRecords::NoteHit(uint64_t bullet, bool head) {
    const bool sameBullet = bullet != 0 && bullet == lastBullet_;
    if (!sameBullet) Bump(Hits);
    if (head && !(sameBullet && lastWasHead_)) Bump(HeadShots);
    lastWasHead_ = head || (sameBullet && lastWasHead_);
    lastBullet_ = bullet;
    unsaved_ = true;
}

void HunterRecords::NoteKill(std::string_view name, float distance) {
    const std::string_view kind = KindOf(name);
    KindKills* entry = nullptr;
    for (KindKills& k : Kills)
        if (k.Kind == kind) entry = &k;
    if (!entry) entry = &Kills.emplace_back(KindKills{std::string(kind), 0});
    Bump(entry->Kills);
    // An infinite distance would be a record nothing could beat. A tie keeps the earlier kill.
    if (std::isfinite(distance) && distance > LongestKill) {
        LongestKill = distance;
        LongestKillKind = kind;
    }
    unsaved_ = true;
}

int32_t HunterRecords::TotalKills() const {
    // Summed in 64 bits and capped at the end, so large counts can't wrap; negative counts add
    // nothing.
    int64_t total = 0;
    for (const KindKills& k : Kills) total += k.Kills > 0 ? k.Kills : 0;
    return static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
}

int32_t HunterRecords::KillsOf(std::string_view kind) const {
    for (const KindKills& k : Kills)
        if (k.Kind == kind) return k.Kills;
    return 0;
}

double HunterRecords::AccuracyPercent() const {
    // Starting with 100.0 makes the whole sum floating-point: 3 hits from 8 shots give 37.5.
    return Shots > 0 ? 100.0 * Hits / Shots : 0.0;
}

std::vector<std::string> HunterRecords::Describe() const {
    std::vector<std::string> lines;
    char line[96];
    std::snprintf(line, sizeof line, "Shots fired: %d", static_cast<int>(Shots));
    lines.emplace_back(line);
    const double accuracy = AccuracyPercent();
    std::snprintf(line, sizeof line, "Hits: %d (%.0f%%)", static_cast<int>(Hits), accuracy);
    lines.emplace_back(line);
    std::snprintf(line, sizeof line, "Head shots: %d", static_cast<int>(HeadShots));
    lines.emplace_back(line);
    std::snprintf(line, sizeof line, "Longest kill: %.0f m",
                  std::isfinite(LongestKill) ? static_cast<double>(LongestKill) : 0.0);
    lines.emplace_back(line);
    // Extends the line just added, so it must stay directly after it.
    if (!LongestKillKind.empty()) lines.back() += " (" + LongestKillKind + ")";
    std::snprintf(line, sizeof line, "Kills: %d", static_cast<int>(TotalKills()));
    lines.emplace_back(line);
    for (const KindKills& k : Kills)
        lines.push_back("  " + k.Kind + ": " + std::to_string(k.Kills));
    return lines;
}

std::shared_ptr<HunterRecords> HunterRecords::Shared() {
    static const std::shared_ptr<HunterRecords> asset = std::make_shared<HunterRecords>();
    return asset;
}
