// HintArrowPose: keeps the hint arrow readable as an arrow, with the scope up or not.
// Hint turns the arrow's object toward the animal; seen from the eye, an arrow that
// points into the view is only its round base. So the drawn needle lies flat in the
// eye's horizontal plane along that heading, tipped toward the player like a compass
// card, and the whole arrow keeps its place and size on screen as the field of view
// narrows (through the scope it would otherwise swell into a disc and leave the view).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/render/components/Camera.h"

namespace content {

class HintArrowPose : public engine::Component {
public:
    engine::Ref<engine::Camera> eye;           // the arrow's parent: the player's view
    engine::Ref<engine::Transform> needle;     // the drawn arrow, a child of this object
    engine::Vector3 place{0.0f, 0.32f, 1.4f};  // in the eye, at the wide field of view
    float wideFieldOfView = 60.0f;             // degrees: the view without the scope
    float tipDegrees = 60.0f;                  // how far the needle's far end tips up

    void OnEnable() override { LateUpdate(); }
    void LateUpdate() override;
};

}  // namespace content
