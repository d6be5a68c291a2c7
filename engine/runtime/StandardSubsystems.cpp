#include "engine/runtime/StandardSubsystems.h"

#include "engine/animation/AnimationSubsystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/gui/GuiSubsystem.h"
#include "engine/input/InputSubsystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/tween/TweenSubsystem.h"
#include "engine/ui/UISystem.h"

namespace engine {

RenderSubsystem& AddStandardSubsystems(Engine& eng, StandardSubsystemsDef def) {
    // Each Get creates the subsystem only if nobody did yet, so a caller may have
    // installed a special one (a window, a scripted input) beforehand.
    eng.Get<InputSubsystem>();
    eng.Get<UISystem>();
    eng.Get<PhysicsWorld>();
    eng.Get<AnimationSubsystem>();
    eng.Get<TweenSubsystem>();
    eng.Get<GuiSubsystem>();
    if (!eng.Find<AudioSystem>()) {
        AudioSystem::Options audio;
        audio.backend = def.nullAudio ? AudioSystem::Backend::Null : AudioSystem::Backend::Auto;
        eng.Add(std::make_unique<AudioSystem>(eng, audio));
    }
    RenderSubsystem* render = eng.Find<RenderSubsystem>();
    if (!render && def.renderBackend)
        render = &eng.Add(std::make_unique<RenderSubsystem>(eng, std::move(def.renderBackend)));
    if (!render) render = &eng.Get<RenderSubsystem>();
    // The renderer draws the UI's and the GUI's lists without knowing either of them.
    render->SetDrawLists(&eng.Get<UISystem>().drawList(), &eng.Get<GuiSubsystem>().drawList());
    return *render;
}

}  // namespace engine
