#include "content/level/LongLivedServices.h"

#include "content/level/SoundLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/ads/AdsManager.h"
#include "game/core/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameData.h"
#include "game/core/PersistableSO.h"

namespace content {

void LongLivedServices::EnsureIn(engine::Scene& scene) {
    if (!EventManager::Instance) scene.Create("EventManager").AddComponent<EventManager>();
    if (!AdsManager::Instance) {
        // The ads orchestrator the level flow asks for interstitials; it lives as long
        // as the other services.
        engine::GameObject& ads = scene.Create("AdsManager");
        ads.AddComponent<AdsManager>();
        engine::DontDestroyOnLoad(ads);
    }
    if (!PersistableSO::Instance) {
        auto& persister = scene.Create("PersistableSO").AddComponent<PersistableSO>();
        persister.persisterName = kPersisterName;
        // File 0 holds the progress record; the order is part of the save format.
        persister.objectsToPersist = {GameData::Shared()};
        persister.levelStatus = GameData::Shared();
    }
    if (!AudioManager::instance) {
        engine::GameObject& go = scene.Create("AudioManager");
        // Its three channels live on its own object, so they survive scene loads with it.
        auto channel = [&go] {
            auto& source = go.AddComponent<engine::AudioSource>();
            source.playOnAwake = false;
            return &source;
        };
        auto& audio = go.AddComponent<AudioManager>();
        audio.sfxSource = channel();
        audio.soundSource = channel();
        audio.soundExtraSource = channel();
        const GameSounds& sounds = SoundLibrary::Get();
        audio.BG = sounds.Get("BG");
        audio.MainMenu = sounds.Get("MainMenu");
        audio.Click = sounds.Get("Click");
        audio.dead = sounds.Get("dead");
        audio.tap = sounds.Get("tap");
        audio.Lion = sounds.Get("Lion");
        audio.Tiger = sounds.Get("Tiger");
        audio.Lioness = sounds.Get("Lioness");
        audio.Gurilla = sounds.Get("Gurilla");
        audio.Hyena = sounds.Get("Hyena");
        audio.Rhino = sounds.Get("Rhino");
    }
}

}  // namespace content
