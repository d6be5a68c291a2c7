/*
 * Counts down an animal's hit points and carries out its death. A hit with a suffix kills inside
 * the call, while one without it leaves hp at 0 or less for the next Update, which picks a random
 * corpse or, with an empty deadbody, removes the animal without one. Both ways raise the kill
 * before switching the animal off and end in AfterDead, which records the kill and scores it with
 * the distance the last hit stored.
 */
#include "game/level/DamageManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/util/Log.h"
#include "game/core/EventManager.h"
#include "game/core/HunterRecords.h"
#include "game/core/PadRumble.h"
#include "game/level/ScoreManager.h"
#include "game/level/ShotRecorder.h"

namespace {
void RaiseKill() {
    if (EventManager::Instance)
        EventManager::Instance->OnPigShoot.Invoke();
    else
        engine::Log::Error(
            "DamageManager: no EventManager in the scene, so the kill is not counted; "
            "put the hub in the first scene");
}
}  // namespace

void DamageManager::ApplyDamage(int damage, const engine::Vector3& /*velosity*/, float distance,
                                int suffix) {
    if (hp < 1) return;  // already dead: hits in the frame of its death change nothing
    PadRumble::Hit();
    hp -= damage;
    // Stored before Dead runs, since the recorder, the records and the score all use it there.
    distancedamage = distance;
    if (hp <= 0) Dead(suffix);
}

void DamageManager::ApplyDamage(int damage, const engine::Vector3& /*velosity*/, float distance) {
    if (hp < 1) return;
    PadRumble::Hit();
    hp -= damage;
    distancedamage = distance;
}

void DamageManager::Update() {
    if (hp > 0) return;
    if (deadbody.empty()) {
        DieWithoutCorpse();
        return;
    }
    // The upper bound is exclusive, so three corpses give an index of 0, 1 or 2.
    Dead(engine::Random::Range(0, static_cast<int>(deadbody.size())));
}

void DamageManager::Dead(int suffix) {
    if (suffix >= 0 && suffix < static_cast<int>(deadbody.size())) {
        engine::Transform& self = transform();
        engine::GameObject& corpse = engine::Instantiate(deadbody[static_cast<size_t>(suffix)],
                                                         self.position(), self.rotation());
        CopyTransformsRecurse(self, corpse);
        corpse_ = corpse;
        if (ShotRecorder* recorder = ShotRecorder::Current())
            recorder->NoteKill(gameObject(), corpse, distancedamage);
        engine::Destroy(corpse, DeathCleanTime);
        // The one-second delay keeps this object alive for the kill listeners and the scoring
        // below.
        engine::Destroy(gameObject(), 1.0f);
        // The level flow's kill handler may change the wave here; the animal is still
        // active while it runs, as the listeners expect.
        RaiseKill();
        gameObject().SetActive(false);
    }
    AfterDead(suffix);
}

void DamageManager::DieWithoutCorpse() {
    // Without a corpse variant the animal would stay dead on its feet and its
    // wave could never end; it dies without leaving a body instead.
    if (!warnedNoCorpse_) {
        warnedNoCorpse_ = true;
        engine::Log::Warn(
            "DamageManager on '{}': no corpse in deadbody; the animal is removed without a "
            "body. Give its template at least one corpse variant",
            gameObject().name());
    }
    engine::Destroy(gameObject(), 1.0f);
    RaiseKill();
    gameObject().SetActive(false);
    // Suffix 0 gives the plain score, not the head kill's fivefold one.
    AfterDead(0);
}

void DamageManager::AfterDead(int suffix) {
    HunterRecords::Shared()->NoteKill(gameObject().name(), distancedamage);
    // With Score 10, suffix 2 gives 50 and any other suffix 10.
    const int killScore = suffix == 2 ? Score * 5 : Score;
    if (auto* scores = engine::FindObjectOfType<ScoreManager>())
        scores->AddScore(killScore, distancedamage);
}

void DamageManager::CopyTransformsRecurse(const engine::Transform& src, engine::GameObject& dst) {
    engine::Transform& d = dst.transform();
    // A parent is posed before its children: these are world poses, and moving the parent
    // afterwards would carry the posed children along.
    d.SetPositionAndRotation(src.position(), src.rotation());
    for (engine::Transform* child : d.children()) {
        for (engine::Transform* namesake : src.children()) {
            if (namesake->gameObject().name() == child->gameObject().name()) {
                CopyTransformsRecurse(*namesake, child->gameObject());
                // The first namesake wins; a child without one keeps its template's place under
                // its parent.
                break;
            }
        }
    }
}
