// BannerClearance: keeps the HUD inside the screen the ad banners leave. Banners come
// and go along the top and bottom edges (their strips are the ad overlay's); this
// shrinks the HUD's area to what lies between them, moves the score's GUI labels
// under a top banner and lifts the mission banner's resting place over a bottom one.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class ScoreManager;
class UIEvents;
namespace engine {
class UIRect;
}

namespace content {

class BannerClearance : public engine::Component {
public:
    engine::Ref<engine::UIRect> area;  // stretched over its canvas
    engine::Ref<ScoreManager> score;
    engine::Ref<UIEvents> events;

    // After every Update, so a banner shown or hidden this frame is cleared this frame.
    void LateUpdate() override;

private:
    float top_ = -1.0f, bottom_ = -1.0f;  // what was last cleared, GUI pixels
    float scale_ = 0.0f;
};

}  // namespace content
