#include "content/animals/DamageTable.h"

#include <array>

#include "engine/util/Log.h"

namespace content {
namespace {

// Hunting rifle 60, heavy rifle 100: through the vitals the heavy rifle drops
// anything up to 100 hit points at once and the hunting rifle needs two; a head
// shot is three times the bullet, so 180 from the lighter rifle is the ceiling
// for any animal's hit points.
constexpr std::array<RifleDamage, 2> kRifles{{
    {"HuntingRifle", 60},
    {"LongRangeRifle", 100},
}};

// Small and medium game stays at or under the heavy rifle's one-shot 100. The
// rhino is the one large animal: a heart twice the size behind a thick hide,
// so its vitals take one and a half times the bullet (two shots from either
// rifle), and its head a little more than the others so the hunting rifle's
// head shot still drops it. A graze of the hindquarters takes 0.4 of the bullet, 24 or
// 40, under the 70 of the weakest animal: one never kills, two from the heavy rifle may.
constexpr std::array<AnimalDamage, 6> kAnimals{{
    {"Hyena", 70},
    {"Lioness", 90},
    {"Lion", 100},
    {"Tiger", 100},
    {"Gorilla", 100},
    {"Rhino", 180, 3.0f, 1.5f, 1.0f, 0.25f, 0.4f},
}};

const AnimalDamage kDefaultAnimal{};

}  // namespace

float AnimalDamage::Factor(HitZone zone) const {
    switch (zone) {
        case HitZone::Head:
            return head;
        case HitZone::Vitals:
            return vitals;
        case HitZone::Neck:
            return neck;
        case HitZone::Leg:
            return leg;
        case HitZone::Rump:
            return rump;
    }
    return vitals;
}

std::span<const AnimalDamage> DamageTable::Animals() {
    return kAnimals;
}

std::span<const RifleDamage> DamageTable::Rifles() {
    return kRifles;
}

const AnimalDamage& DamageTable::Animal(std::string_view name) {
    for (const AnimalDamage& row : kAnimals)
        if (row.animal == name) return row;
    engine::Log::Error("DamageTable: no row for the animal \"{}\"; it gets {} hit points and "
                       "the default factors. Add its row to content/animals/DamageTable.cpp",
                       name, kDefaultAnimal.hp);
    return kDefaultAnimal;
}

int DamageTable::Rifle(std::string_view name) {
    for (const RifleDamage& row : kRifles)
        if (row.rifle == name) return row.damage;
    const RifleDamage fallback{};
    engine::Log::Error("DamageTable: no row for the rifle \"{}\"; its bullets do {}. Add its row "
                       "to content/animals/DamageTable.cpp",
                       name, fallback.damage);
    return fallback.damage;
}

}  // namespace content
