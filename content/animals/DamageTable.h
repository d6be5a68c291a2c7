// DamageTable: what one shot does to each animal. Each rifle's bullet damage, each
// animal's hit points and the factor each part of the animal puts on the bullet's
// damage, in one place, so the number of hits a kill takes is tuned here and only here.
//
// The aim of the numbers: a head shot with either rifle kills any animal; a shot through
// the heart and lungs kills small and medium game with the heavy rifle and takes at most
// two with the hunting rifle; a leg only wounds, and so does a graze of the hindquarters:
// one from the hunting rifle never kills a healthy animal, nor one from the heavy rifle.
#pragma once

#include <span>
#include <string_view>

namespace content {

// Which part of an animal a hit collider covers.
enum class HitZone {
    Head,    // the head receiver: suffix 2, the head kill's corpse and score
    Vitals,  // the trunk: heart and lungs
    Neck,
    Leg,   // every limb, the ape's arms included
    Rump,  // the hindquarters behind the vitals: a graze of the rear body
};

struct AnimalDamage {
    std::string_view animal;  // AnimalTraits::name
    int hp = 100;
    // Factors on the bullet's damage by part; the receiver's DamageMult.
    float head = 3.0f;
    float vitals = 1.0f;
    float neck = 1.0f;
    float leg = 0.25f;
    float rump = 0.4f;

    float Factor(HitZone zone) const;
};

struct RifleDamage {
    std::string_view rifle;  // RifleTraits::name
    int damage = 10;         // AS_Bullet::Damage of its bullets
};

class DamageTable {
public:
    static std::span<const AnimalDamage> Animals();
    static std::span<const RifleDamage> Rifles();

    // The row of an animal or a rifle by name. A name the table lacks gets the
    // defaults above and one error line naming it (a new kind added without its row).
    static const AnimalDamage& Animal(std::string_view name);
    static int Rifle(std::string_view name);
};

}  // namespace content
