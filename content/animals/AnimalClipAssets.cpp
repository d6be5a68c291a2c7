#include "content/animals/AnimalClipAssets.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"

namespace content {
namespace {

engine::AnimationClipPtr ToClip(const AnimalRig& rig, const ClipData& data) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = data.name;
    clip->length = data.length;
    // The attack ends on the rest pose and holds it, so the animal does not snap
    // back to the start of its lunge when the clip is over.
    clip->wrapMode = data.loop ? engine::WrapMode::Loop : engine::WrapMode::ClampForever;
    for (const BoneTrack& track : data.tracks) {
        const int bone = rig.Find(track.bone);
        if (bone < 0) continue;
        engine::AnimationTrack& out = clip->Track(AnimalClipAssets::PathOf(rig, bone));
        for (const BoneKey& key : track.keys) {
            out.position.push_back({key.time, key.position});
            out.rotation.push_back({key.time, key.rotation});
        }
    }
    return clip;
}

}  // namespace

std::string AnimalClipAssets::PathOf(const AnimalRig& rig, int bone) {
    std::string path;
    for (int b = bone; b >= 0; b = rig.bones[static_cast<size_t>(b)].parent)
        path = path.empty() ? rig.bones[static_cast<size_t>(b)].name
                            : rig.bones[static_cast<size_t>(b)].name + "/" + path;
    return path;
}

std::shared_ptr<const AnimalClipAssets> AnimalClipAssets::Make(const AnimalRig& rig,
                                                               const AnimalTraits& traits) {
    auto assets = std::make_shared<AnimalClipAssets>();
    assets->clips_ = {ToClip(rig, AnimalClips::Idle(rig, traits)),
                      ToClip(rig, AnimalClips::Run(rig, traits)),
                      ToClip(rig, AnimalClips::Attack(rig, traits))};
    return assets;
}

void AnimalClipAssets::AttachTo(engine::GameObject& model) const {
    auto& anim = model.AddComponent<engine::Animation>();
    anim.clip = clips_.front();
    for (const engine::AnimationClipPtr& clip : clips_) anim.AddClip(clip);
    // Animals far off in the scope still move; nothing here waits on visibility.
    anim.cullingType = engine::AnimationCullingType::AlwaysAnimate;
}

}  // namespace content
