// AnimalClipAssets: an animal kind's Run, Idle and Attack as engine clips, made once
// and shared by every copy; AttachTo gives a Model object its animation player.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/animals/AnimalClips.h"
#include "engine/animation/AnimationClip.h"

namespace engine {
class GameObject;
}

namespace content {

class AnimalClipAssets {
public:
    static std::shared_ptr<const AnimalClipAssets> Make(const AnimalRig& rig,
                                                        const AnimalTraits& traits);

    // Adds the animation player to `model` with the three clips; Idle is the default.
    void AttachTo(engine::GameObject& model) const;

    const std::vector<engine::AnimationClipPtr>& clips() const { return clips_; }
    // The path of a bone below the Model object, as the clips' tracks name it.
    static std::string PathOf(const AnimalRig& rig, int bone);

private:
    std::vector<engine::AnimationClipPtr> clips_;  // Idle, Run, Attack
};

}  // namespace content
