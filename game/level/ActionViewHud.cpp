#include "game/level/ActionViewHud.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/level/ScoreManager.h"
#include "game/weapon/actioncam/AS_ActionCamera.h"

void ActionViewHud::Start() {
    if (!canvas) canvas = GetComponent<engine::Canvas>();
    if (!score) score = engine::FindObjectOfType<ScoreManager>();
    if (!actionCamera) actionCamera = engine::FindObjectOfType<AS_ActionCamera>();
}

void ActionViewHud::LateUpdate() {
    // After every Update and routine: a take-over or a give-back of this frame is
    // seen before the frame's GUI and drawing.
    // The camera may come later (switched on in the settings); looked for now and then.
    if (!actionCamera && --lookAgain_ <= 0) {
        lookAgain_ = 60;
        actionCamera = engine::FindObjectOfType<AS_ActionCamera>();
    }
    const bool filming = actionCamera && actionCamera->cameraTemp;
    if (filming == filming_) return;
    filming_ = filming;
    if (canvas) canvas->SetEnabled(!filming);
    if (score) score->showTotals = !filming;
}
