#include "game/bot/MarksmanSkill.h"

#include <array>

namespace {

// Angles for scale: a lion's head is about 0.07 degrees wide at 200 m and its chest
// about 0.25 degrees, so a novice's hand (a third of a degree at that range) hits
// the body most of the time and the head by luck.
constexpr std::array<MarksmanSkill, 3> kSkills{{
    {.name = "novice",
     .aimErrorDegrees = 0.35f,
     .aimErrorPer100m = 0.30f,
     .reactionTime = 0.9f,
     .holdBreathShare = 0.3f,
     .headShare = 0.1f,
     .pick = MarksmanSkill::Pick::AnyInSight,
     .maxRange = 300.0f,
     .topUpBelow = 0.0f},
    {.name = "average",
     .aimErrorDegrees = 0.12f,
     .aimErrorPer100m = 0.10f,
     .reactionTime = 0.5f,
     .holdBreathShare = 0.75f,
     .headShare = 0.5f,
     .pick = MarksmanSkill::Pick::Nearest,
     .maxRange = 380.0f,
     .topUpBelow = 0.34f},
    {.name = "expert"},
}};

}  // namespace

std::span<const MarksmanSkill> MarksmanSkill::All() {
    return kSkills;
}

const MarksmanSkill& MarksmanSkill::Expert() {
    return kSkills.back();
}

std::optional<MarksmanSkill> MarksmanSkill::Named(std::string_view name) {
    for (const MarksmanSkill& s : kSkills)
        if (name == s.name) return s;
    return std::nullopt;
}
