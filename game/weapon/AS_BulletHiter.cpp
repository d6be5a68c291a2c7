/*
 * Supplies the default reaction to a hit: OnHit leaves a decay effect if one is set, and AddAudio
 * builds a temporary object whose AS_SoundOnHit does the playing.
 */
#include "game/weapon/AS_BulletHiter.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/weapon/AS_Bullet.h"
#include "game/weapon/AS_SoundOnHit.h"

void AS_BulletHiter::Awake() {
    if (!RootObject) RootObject = &transform().root().gameObject();
}

void AS_BulletHiter::OnHit(const engine::RaycastHit& hit, AS_Bullet& bullet) {
    if (!DecayFX) return;
    engine::GameObject& fx = engine::Instantiate(DecayFX, hit.point, engine::math::kIdentity);
    // Tipped a little down so the decay trails along the shot into the ground.
    fx.transform().SetForward(bullet.transform().forward() - 0.2f * engine::math::kUp);
    engine::Destroy(fx, DecayDuration);
}

void AS_BulletHiter::AddAudio(const engine::Vector3& point) {
    engine::GameObject& go = engine::GameObject::Create("SoundHit");
    go.transform().SetPositionAndRotation(point, engine::math::kIdentity);
    auto& source = go.AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    source.spatialBlend = 1.0f;  // heard from where the bullet struck
    auto& sound = go.AddComponent<AS_SoundOnHit>();
    sound.Sounds = Sounds;
    // These three seconds include the sound's travel delay: at 343 m/s an impact 686 m away starts
    // after 2 s and has 1 s left to play.
    engine::Destroy(go, 3.0f);
}
