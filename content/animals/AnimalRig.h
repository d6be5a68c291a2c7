// AnimalRig: the bones of one kind of animal with their rest pose, the mesh each
// bone draws and the hit shapes it carries. Built once per kind and shared by the
// living template, its clips and its corpses, so their bone names always agree.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/animals/AnimalTraits.h"
#include "content/animals/DamageTable.h"
#include "engine/math/Math.h"
#include "engine/render/resources/Mesh.h"

namespace content {

// Bone names every animal uses. Hierarchy: Model > body > neck > head; body >
// each leg's upper part > its lower part; body > tail > tail_tip.
struct BoneNames {
    static constexpr std::string_view Model = "Model";
    static constexpr std::string_view Body = "body";
    static constexpr std::string_view Neck = "neck";
    static constexpr std::string_view Head = "head";
    static constexpr std::string_view Tail = "tail";
    static constexpr std::string_view TailTip = "tail_tip";
    // Not a bone: the object under the body that carries the hindquarters' collider and
    // receiver (the body itself carries the vitals').
    static constexpr std::string_view Rump = "rump";
};

struct BoneDef {
    std::string name;
    int parent = -1;  // index into bones; -1: the animal's Model object
    engine::Vector3 position{0.0f};
    engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::MeshPtr mesh;  // in the bone's own space; may be null
    float mass = 0.0f;     // share of the corpse's weight; 0: no rigid body of its own
};

enum class HitShape { Box, Sphere, Capsule };

struct HitDef {
    int bone = 0;
    HitShape shape = HitShape::Capsule;
    engine::Vector3 center{0.0f};
    engine::Vector3 size{
        0.0f};     // box: full size; sphere: x = radius; capsule: x = radius, y = height
    int axis = 1;  // capsule direction: 0 x, 1 y, 2 z
    HitZone zone = HitZone::Vitals;  // its factor on the bullet's damage (DamageTable)
};

// One leg, as the gait sees it.
struct LimbDef {
    int upper = -1;
    int lower = -1;
    bool front = false;
    bool left = false;
};

class AnimalRig {
public:
    // Four-legged build with the traits's body, neck, head and tail.
    static std::shared_ptr<const AnimalRig> Quadruped(const AnimalTraits& traits);
    // Knuckle-walking ape: upright torso, long arms, short legs, no tail.
    static std::shared_ptr<const AnimalRig> Ape(const AnimalTraits& traits);
    static std::shared_ptr<const AnimalRig> For(const AnimalTraits& traits) {
        return traits.ape ? Ape(traits) : Quadruped(traits);
    }

    std::vector<BoneDef> bones;
    std::vector<HitDef> hits;
    // The trunk as one shape, for the corpse's ragdoll: it rolls and lies as a whole
    // body, whatever zones the living animal's trunk is parted into.
    HitDef corpseTrunk;
    std::array<LimbDef, 4> limbs;  // front left, front right, back left, back right
    int body = -1, neck = -1, head = -1, tail = -1, tailTip = -1;

    // Measurements the controller and the clips are fitted to.
    float height = 1.0f;  // top of the head above the feet at rest
    float length = 1.0f;  // nose to rump
    float width = 0.5f;
    float bodyPitch = 0.0f;  // degrees the back rises toward the shoulders
    float frontLegLength = 0.8f;
    float backLegLength = 0.8f;

    int Find(std::string_view name) const;
    // Rest pose of a bone relative to the Model object.
    engine::Matrix4 ModelSpaceRest(int bone) const;

private:
    int Add(std::string name, int parent, const engine::Vector3& position,
            const engine::Quaternion& rotation);
    // The parts of Quadruped, in the order the bones are added.
    void AddQuadrupedTorso(const AnimalTraits& s, float hip, float pitch);
    // The trunk's hit shapes along its z: the vitals in front, the rump behind.
    void AddTrunkHits(float radius, float length);
    void AddQuadrupedLegs(const AnimalTraits& s, float pitch, float y0, float zf, float zb);
    void AddNeckAndHead(const AnimalTraits& s, float pitch);
    void AddTail(const AnimalTraits& s);
};

}  // namespace content
