// ActionViewHud: the HUD steps aside while the action camera has the view, so the
// kill's film is watched without the scope's readouts, the buttons and the totals
// over it, and comes back the frame the view is given back. The shot's score pop-up
// is not the HUD's: it still shows after the hit.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"

class AS_ActionCamera;
class ScoreManager;

class ActionViewHud : public engine::Component {
public:
    engine::Ref<engine::Canvas> canvas;         // the HUD's; on this object if unset
    engine::Ref<ScoreManager> score;            // its totals hide too; the scene's if unset
    engine::Ref<AS_ActionCamera> actionCamera;  // the scene's if unset

    void Start() override;
    void LateUpdate() override;

    bool filming() const { return filming_; }

private:
    bool filming_ = false;
    int lookAgain_ = 0;  // frames until the next search for a missing action camera
};
