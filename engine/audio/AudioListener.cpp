/*
 * Registers the listener with AudioSystem while enabled; on disable, the engine or system may
 * already be gone.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace engine {

void AudioListener::OnEnable() {
    Engine::Current().Get<AudioSystem>().Register(*this);
}

void AudioListener::OnDisable() {
    if (Engine* e = Engine::TryCurrent())
        if (AudioSystem* a = e->Find<AudioSystem>()) a->Unregister(*this);
}

}  // namespace engine
