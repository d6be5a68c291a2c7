// EventManager: the level's meeting point. Bullets, animals, the level flow, the HUD,
// the gun and the ad layer raise and hear these events without knowing each other.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class EventManager : public engine::Component {
public:
    // An event whose listeners take one text.
    using StringEvent = engine::Event<std::string>;
    using GameEvent = engine::Event<>;

    // The live hub; the first one created wins and lives until the app ends.
    // A Ref, so a hub of an engine that has gone away reads as absent.
    static inline engine::Ref<EventManager> Instance;

    // Listeners are never removed: owners drop out of a raise by being destroyed.
    GameEvent onUnlockAll;
    GameEvent onRewardedVedio;         // a rewarded video's reward was earned
    GameEvent onRewardedVedioShowing;  // a rewarded video is showing
    GameEvent onRewardedVedioClose;
    GameEvent onAdShowing;
    GameEvent onAdClose;
    GameEvent OnGroundHit;  // a bullet struck the scenery
    GameEvent OnPigShoot;   // an animal was killed
    GameEvent onGameOver;   // an animal reached the player
    GameEvent onResumeGame;
    GameEvent onStarUpdate;
    GameEvent onGameCompleted;   // a wave other than the last was cleared
    GameEvent onLevelCompleted;  // the last wave was cleared
    GameEvent onGamePause;       // the player paused
    GameEvent onGameStart;       // the player resumed from pause
    GameEvent OnNewUserCreatedEvent;
    GameEvent OnUserAlreadyExistEvent;
    GameEvent OnLoginFailedEvent;
    GameEvent OnUserCustomDataSendSuccesEvent;
    GameEvent OnUserCustomDataSendFailedEvent;
    GameEvent OnUserCustomDataEmptyEvent;
    GameEvent OnUserCustomDataRecievingFailedEvent;
    StringEvent OnGetUserCustomDataRecievingSuccesEvent;
    GameEvent onZoom;        // the scope stepped to its next zoom level
    GameEvent onToggleZoom;  // the zoom cycled back to none

    // A later copy removes only itself, so whatever else its object carries stays.
    void Awake() override;
};
