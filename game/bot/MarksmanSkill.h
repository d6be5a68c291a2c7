// MarksmanSkill: how well the built-in marksman shoots. One row per skill level, so a
// balance run can ask how the game plays for a novice, an average hunter and an expert.
#pragma once

#include <optional>
#include <span>
#include <string_view>

struct MarksmanSkill {
    enum class Pick {
        Nearest,    // the nearest animal in sight
        AnyInSight  // whichever animal in sight the eye falls on first (a random one)
    };

    const char* name = "expert";
    // Aim error: degrees off the wanted line at the trigger pull, drawn anew for every
    // shot inside a circle of this radius, widening with range.
    float aimErrorDegrees = 0.0f;
    float aimErrorPer100m = 0.0f;
    float reactionTime = 0.25f;    // seconds between seeing a new target and moving
    float holdBreathShare = 1.0f;  // share of scoped shots taken with the breath held
    float headShare = 1.0f;        // share of targets it aims at the head rather than the body
    Pick pick = Pick::Nearest;
    float maxRange = 450.0f;  // metres; farther animals wait until they come closer
    // Tops the magazine up while no animal is in sight once fewer than this share of
    // its rounds are left; 0 waits until the rifle reloads by itself when empty.
    float topUpBelow = 0.0f;

    // The aim error's radius at `metres`, degrees.
    float AimErrorAt(float metres) const {
        return aimErrorDegrees + aimErrorPer100m * metres / 100.0f;
    }

    // The skill levels, weakest first. The last is the bot every test and benchmark
    // has always played with: no aim error, head shots, the nearest animal first.
    static std::span<const MarksmanSkill> All();
    static const MarksmanSkill& Expert();
    // The skill level of that name, or none.
    static std::optional<MarksmanSkill> Named(std::string_view name);
};
