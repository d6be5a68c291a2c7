#include "content/animals/AnimalTemplates.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "content/animals/AnimalClipAssets.h"
#include "content/animals/AnimalKinds.h"
#include "content/animals/AnimalRig.h"
#include "content/animals/DamageTable.h"
#include "content/animals/HitReaction.h"
#include "content/effects/ImpactEffects.h"
#include "content/level/SoundLibrary.h"
#include "content/weapon/ReceiverLooks.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/resources/Material.h"
#include "engine/render/tools/MeshBuilder.h"
#include "game/core/PhysicsLayersAndTags.h"
#include "game/level/AS_RagdollReplace.h"
#include "game/level/DamageManager.h"
#include "game/level/Enemy.h"
#include "game/level/Hit_Body.h"
#include "game/level/Hit_Head.h"
#include "game/level/RagdollRest.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vector3;
namespace math = engine::math;

// What the living animal and its corpses share: built once per kind.
struct Body {
    AnimalTraits traits;
    std::shared_ptr<const AnimalRig> rig;
    engine::MaterialPtr material;
};

// The living animal's extras; corpse recipes hold only the Body, so nothing cycles.
struct Kind : Body {
    std::shared_ptr<const AnimalClipAssets> clips;
    engine::AudioClipPtr call;
    std::vector<engine::Template> corpses;
};

// Creates the object in the parent's own scene, so a template's parts all land where its root was
// made.
GameObject& Child(GameObject& parent, const std::string& name, int layer) {
    GameObject& go = parent.scene().Create(name);
    go.SetLayer(layer);
    go.transform().SetParent(&parent.transform(), false);
    return go;
}

// Model and the bone objects under `root`, in rest pose, each drawing its mesh.
std::vector<GameObject*> BuildSkeleton(GameObject& root, const Body& kind, int layer) {
    const AnimalRig& rig = *kind.rig;
    GameObject& model = Child(root, std::string(BoneNames::Model), layer);
    std::vector<GameObject*> bones;
    bones.reserve(rig.bones.size());
    for (const BoneDef& def : rig.bones) {
        GameObject& parent = def.parent < 0 ? model : *bones[static_cast<size_t>(def.parent)];
        GameObject& bone = Child(parent, def.name, layer);
        bone.transform().SetLocalPosition(def.position);
        bone.transform().SetLocalRotation(def.rotation);
        if (def.mesh) {
            auto& r = bone.AddComponent<engine::MeshRenderer>();
            r.mesh = def.mesh;
            r.sharedMaterial = kind.material;
        }
        bones.push_back(&bone);
    }
    // The hindquarters' own object under the trunk, in the animal, its corpses and its
    // replay figure alike, so that every copy keeps the one hierarchy.
    if (std::any_of(rig.hits.begin(), rig.hits.end(),
                    [](const HitDef& h) { return h.zone == HitZone::Rump; }))
        Child(*bones[static_cast<size_t>(rig.body)], std::string(BoneNames::Rump), layer);
    return bones;
}

// Where a hit shape goes: its bone, or for the rump the object under the trunk that
// carries it (its own receiver in the living animal).
GameObject& HitPart(GameObject& bone, const HitDef& hit) {
    if (hit.zone != HitZone::Rump) return bone;
    engine::Transform* rump = bone.transform().Find(BoneNames::Rump);
    return rump ? rump->gameObject() : bone;
}

// Called once per HitDef, so a bone named by several of them carries several colliders. Living
// animal and corpse share this, which keeps their shapes equal.
void AddHitCollider(GameObject& bone, const HitDef& hit) {
    switch (hit.shape) {
        case HitShape::Box:
            bone.AddComponent<engine::BoxCollider>(
                engine::BoxCollider::Def{.center = hit.center, .size = hit.size});
            break;
        case HitShape::Sphere:
            bone.AddComponent<engine::SphereCollider>(
                engine::SphereCollider::Def{.center = hit.center, .radius = hit.size.x});
            break;
        case HitShape::Capsule:
            bone.AddComponent<engine::CapsuleCollider>(
                engine::CapsuleCollider::Def{.center = hit.center,
                                             .radius = hit.size.x,
                                             .height = hit.size.y,
                                             .direction = hit.axis});
            break;
    }
}

engine::Template MakeCorpse(std::shared_ptr<const Body> body, int variant);

// Each call makes its own rig and material; whatever should share them must share the returned
// Body.
std::shared_ptr<const Body> MakeBody(const AnimalTraits& traits) {
    auto body = std::make_shared<Body>();
    body->traits = traits;
    body->rig = AnimalRig::For(traits);
    body->material = engine::Material::Create();
    body->material->name = traits.name;
    return body;
}

// The position in the list is the variant number, which DamageManager::deadbody receives in the
// same order.
std::vector<engine::Template> MakeCorpses(const std::shared_ptr<const Body>& body) {
    std::vector<engine::Template> out;
    for (int v = 0; v < AnimalTemplates::kCorpseVariants; ++v) out.push_back(MakeCorpse(body, v));
    return out;
}

std::shared_ptr<const Kind> MakeKind(const AnimalTraits& traits) {
    auto kind = std::make_shared<Kind>();
    const auto body = MakeBody(traits);
    // Copies just the Body part: the traits by value, the rig and material as shared pointers. It
    // must come before the clips, which are fitted to kind->rig. The corpses get the separate Body
    // object, not the Kind that stores them.
    static_cast<Body&>(*kind) = *body;
    kind->clips = AnimalClipAssets::Make(*kind->rig, traits);
    kind->call = SoundLibrary::Get().Get(traits.callClip);
    kind->corpses = MakeCorpses(body);
    return kind;
}

// --- The living animal --------------------------------------------------------

void BuildAnimal(GameObject& root, const Kind& kind) {
    const AnimalRig& rig = *kind.rig;
    const AnimalTraits& traits = kind.traits;
    root.SetTag(Tags::Enemy);
    root.SetLayer(Layers::AnimalMover);

    std::vector<GameObject*> bones = BuildSkeleton(root, kind, Layers::Animal);
    GameObject& modelObject = root.transform().Find(BoneNames::Model)->gameObject();
    kind.clips->AttachTo(modelObject);

    // The movement capsule stands upright around the body; the shots find the bone
    // colliders inside it, which carry the hit receivers.
    const float height = std::max(rig.height, 0.8f);
    const float radius = std::min(std::max(rig.width * 0.6f, rig.length * 0.2f), height * 0.5f);
    engine::CharacterController::Def cc;
    cc.radius = radius;
    cc.height = height;
    cc.center = Vector3(0.0f, height * 0.5f, 0.0f);
    cc.stepOffset = 0.35f;
    cc.slopeLimit = 50.0f;
    auto& controller = root.AddComponent<engine::CharacterController>(cc);

    auto& voice = root.AddComponent<engine::AudioSource>();
    voice.clip = kind.call;
    voice.playOnAwake = false;  // the animal's own call routine decides when it calls
    voice.spatialBlend = 1.0f;
    voice.minDistance = 12.0f;
    voice.maxDistance = 350.0f;

    auto& damage = root.AddComponent<DamageManager>();
    damage.deadbody = kind.corpses;
    const AnimalDamage& toughness = DamageTable::Animal(traits.name);
    damage.hp = toughness.hp;
    damage.Score = traits.score;

    // A hit that does not kill shows: a jolt of the trunk and a wound that stays.
    auto& reaction = root.AddComponent<HitReaction>();
    if (engine::Transform* trunk = modelObject.transform().Find(BoneNames::Body))
        reaction.body = trunk;
    static const engine::MeshPtr woundMesh = engine::MeshBuilder::Sphere(0.05f, 8, 6);
    static const engine::MaterialPtr woundMaterial = [] {
        auto m = engine::Material::Create(engine::Color::Hex(0x5C0B0B));
        m->name = "Wound";
        return m;
    }();
    reaction.woundMesh = woundMesh;
    reaction.woundMaterial = woundMaterial;

    auto& enemy = root.AddComponent<Enemy>();
    enemy.Myself = &modelObject.transform();
    enemy.Speed = traits.speed;
    // The ground ray starts at the capsule's centre: long enough to reach just
    // below the feet, so a slope under the animal still counts as ground.
    enemy.DistanceToGround = controller.center().y + controller.skinWidth();

    // One spray for every part of one kind, sized to the animal.
    static std::map<std::string, engine::Template> sprays;
    auto found = sprays.find(kind.traits.name);
    if (found == sprays.end())
        found = sprays.emplace(kind.traits.name, ImpactEffects::BloodSpray(rig.length)).first;
    for (const HitDef& hit : rig.hits) {
        GameObject& bone = *bones[static_cast<size_t>(hit.bone)];
        // The rump shares the trunk's bone but not its factor: its own object, so that a
        // bullet finds its own receiver there.
        GameObject& part = HitPart(bone, hit);
        AddHitCollider(part, hit);
        // Every wound sprays and sounds like flesh; the part sets what the bullet does.
        AnimalPartHitter* receiver = nullptr;
        if (hit.zone == HitZone::Head) {
            receiver = part.GetComponent<Hit_Head>();
            if (!receiver) receiver = &part.AddComponent<Hit_Head>();
        } else {
            receiver = part.GetComponent<Hit_Body>();
            if (!receiver) receiver = &part.AddComponent<Hit_Body>();
        }
        receiver->DamageMult = toughness.Factor(hit.zone);
        ReceiverLooks::Flesh(*receiver, SoundLibrary::Get(), &found->second);
    }
}

// --- Corpses ------------------------------------------------------------------

struct CorpseStyle {
    const char* suffix;
    float limbSwing;  // degrees either way at hips and shoulders
    float neckSwing;
    float angularDrag;
    int woundBone;  // where the wound shows
};

// Variant 0 and any unlisted number fall to the default. Raising kCorpseVariants without a new
// case here would therefore yield a second corpse named BodyShot. The woundBone is a rig index and
// is -1 if the rig has no such bone.
CorpseStyle StyleOf(const AnimalRig& rig, int variant) {
    switch (variant) {
        case 1:
            return {"Slumped", 70.0f, 45.0f, 2.5f, rig.neck};
        case 2:
            return {"HeadShot", 45.0f, 75.0f, 0.8f, rig.head};
        default:
            return {"BodyShot", 50.0f, 35.0f, 1.2f, rig.body};
    }
}

// Nearest weighted bone above the given one, starting at its parent, or -1 at the top. It looks at
// mass alone, so the caller still has to check that the bone received a rigid body.
int BodyAncestor(const AnimalRig& rig, int bone) {
    for (int b = rig.bones[static_cast<size_t>(bone)].parent; b >= 0;
         b = rig.bones[static_cast<size_t>(b)].parent)
        if (rig.bones[static_cast<size_t>(b)].mass > 0.0f) return b;
    return -1;
}

void BuildCorpse(GameObject& root, const Body& kind, int variant) {
    const AnimalRig& rig = *kind.rig;
    const CorpseStyle style = StyleOf(rig, variant);
    root.SetLayer(Layers::Corpse);
    root.AddComponent<AS_RagdollReplace>();
    root.AddComponent<RagdollRest>();
    std::vector<GameObject*> bones = BuildSkeleton(root, kind, Layers::Corpse);

    // Every weighted bone gets the hit shapes of the living animal as its body. The
    // bodies come first: components wake in the order they were added, and a shape
    // that wakes before its body is put in the world on its own, only to be taken out
    // again (or first into the body of the bone above) when the body arrives.
    // The trunk lies as one shape: the rump's receiver brings none of its own.
    auto shapeOf = [&rig](const HitDef& hit) -> const HitDef* {
        if (hit.zone == HitZone::Rump) return nullptr;
        return hit.bone == rig.body && hit.zone == HitZone::Vitals ? &rig.corpseTrunk : &hit;
    };
    std::vector<bool> hasShape(rig.bones.size(), false);
    for (const HitDef& hit : rig.hits)
        if (shapeOf(hit)) hasShape[static_cast<size_t>(hit.bone)] = true;
    const float total = kind.traits.ape ? 160.0f : (kind.traits.horns ? 600.0f : 150.0f);
    std::vector<engine::Rigidbody*> bodies(rig.bones.size(), nullptr);
    for (size_t b = 0; b < rig.bones.size(); ++b) {
        const BoneDef& def = rig.bones[b];
        if (def.mass <= 0.0f || !hasShape[b]) continue;
        engine::Rigidbody::Def body;
        body.mass = total * def.mass;
        body.drag = 0.1f;
        body.angularDrag = style.angularDrag;
        bodies[b] = &bones[b]->AddComponent<engine::Rigidbody>(body);
    }
    for (const HitDef& hit : rig.hits)
        if (const HitDef* shape = shapeOf(hit))
            AddHitCollider(*bones[static_cast<size_t>(hit.bone)], *shape);
    for (size_t b = 0; b < rig.bones.size(); ++b) {
        if (!bodies[b]) continue;
        int parent = BodyAncestor(rig, static_cast<int>(b));
        while (parent >= 0 && !bodies[static_cast<size_t>(parent)])
            parent = BodyAncestor(rig, parent);
        if (parent < 0) continue;  // the torso: the root of the ragdoll
        GameObject& bone = *bones[b];
        const bool knee = std::any_of(rig.limbs.begin(), rig.limbs.end(), [&](const LimbDef& l) {
            return l.lower == static_cast<int>(b);
        });
        if (knee) {
            auto& hinge = bone.AddComponent<engine::HingeJoint>();
            hinge.SetConnectedBody(bodies[static_cast<size_t>(parent)]);
            hinge.SetAxis(math::kRight);
            hinge.SetUseLimits(true);
            hinge.SetLimits({-style.limbSwing * 1.6f, style.limbSwing * 1.6f});
        } else {
            const bool neckOrHead =
                static_cast<int>(b) == rig.neck || static_cast<int>(b) == rig.head;
            auto& joint = bone.AddComponent<engine::CharacterJoint>();
            joint.SetConnectedBody(bodies[static_cast<size_t>(parent)]);
            // Legs twist about their own length, necks about theirs (local z).
            joint.SetAxis(neckOrHead ? math::kForward : math::kUp);
            joint.SetSwingAxis(math::kRight);
            const float swing = neckOrHead ? style.neckSwing : style.limbSwing;
            joint.SetTwistLimits(-15.0f, 15.0f);
            joint.SetSwingLimits(swing, swing * 0.5f);
        }
    }

    // The wound: a dark patch where the killing shot went in.
    if (style.woundBone >= 0) {
        GameObject& wound =
            Child(*bones[static_cast<size_t>(style.woundBone)], "wound", Layers::Corpse);
        const bool onTorso = style.woundBone == rig.body;
        wound.transform().SetLocalPosition(
            onTorso ? Vector3(kind.traits.bodyWidth * 0.48f, 0.05f, 0.05f)
                    : Vector3(kind.traits.headWidth * 0.4f, 0.06f, 0.1f));
        auto& r = wound.AddComponent<engine::MeshRenderer>();
        static const engine::MeshPtr blood =
            engine::MeshBuilder::Sphere(0.08f, 8, 6, engine::Color::Hex(0x5A0E0A));
        r.mesh = blood;
        r.sharedMaterial = kind.material;
    }
}

// Names look like GorillaCorpse_Slumped. The lambda captures the shared pointer by value, so the
// Body lives as long as the template does.
engine::Template MakeCorpse(std::shared_ptr<const Body> body, int variant) {
    const std::string name = body->traits.name + "Corpse_" + StyleOf(*body->rig, variant).suffix;
    return engine::Template(
        name, [body, variant](GameObject& root) { BuildCorpse(root, *body, variant); });
}

}  // namespace

engine::Template AnimalTemplates::Animal(const AnimalTraits& traits) {
    // The kind (its meshes, clips and corpses) is made when the first one is built: a
    // hunt holds every level's animal and meets only its own.
    struct Later {
        AnimalTraits traits;
        std::shared_ptr<const Kind> kind;
    };
    auto later = std::make_shared<Later>(Later{traits, nullptr});
    return engine::Template(traits.name, [later](GameObject& root) {
        if (!later->kind) later->kind = MakeKind(later->traits);
        BuildAnimal(root, *later->kind);
    });
}

engine::Template AnimalTemplates::Figure(const AnimalTraits& traits) {
    std::shared_ptr<const Body> body = MakeBody(traits);
    return engine::Template(traits.name + "Figure", [body](GameObject& root) {
        root.SetLayer(Layers::Corpse);
        BuildSkeleton(root, *body, Layers::Corpse);
    });
}

// These corpses have their own rig and material, apart from those of an Animal made from equal
// traits.
std::vector<engine::Template> AnimalTemplates::Corpses(const AnimalTraits& traits) {
    return MakeCorpses(MakeBody(traits));
}

// The index is the level number, so the order matters and the lion is meant to appear twice.
std::vector<AnimalTraits> AnimalTemplates::LevelTraits() {
    return {LionTraits(),  GorillaTraits(), HyenaTraits(),  TigerTraits(),
            RhinoTraits(), LionTraits(),    LionessTraits()};
}

const std::vector<engine::Template>& AnimalTemplates::ForLevels() {
    static const std::vector<engine::Template> templates = [] {
        std::vector<engine::Template> out;
        // Levels 0 and 5 are both lions: one kind, one set of meshes.
        engine::Template lion;
        for (const AnimalTraits& traits : LevelTraits()) {
            // The first lion is built and remembered; the one at index 5 reuses that template. The
            // match is by name, so renaming the lion's traits would build its assets twice.
            if (traits.name == "Lion" && lion) {
                out.push_back(lion);
                continue;
            }
            out.push_back(Animal(traits));
            if (traits.name == "Lion") lion = out.back();
        }
        return out;
    }();
    return templates;
}

}  // namespace content
