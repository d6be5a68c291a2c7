// AnimationSubsystem: advances and samples every enabled Animation by scaled time,
// after Update and before LateUpdate.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"

namespace engine {

class Animation;
class Engine;

class AnimationSubsystem final : public Subsystem {
public:
    explicit AnimationSubsystem(Engine& engine);

    void Register(Animation& animation);
    void Unregister(Animation& animation);
    size_t count() const { return animations_.size(); }

    void PreLateUpdate() override;

private:
    std::vector<Ref<Animation>> animations_;
};

}  // namespace engine
