// Hint: the arrow that points at one of the remaining animals for a while after the
// player asks for a hint. Lives on the arrow's object; activating it starts a hint.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

class Hint : public engine::Component {
public:
    engine::Ref<engine::Transform> player;  // kept for the scene builder; nothing reads it

    // Seconds of scaled time a hint stays up.
    static constexpr float kShowFor = 10.0f;

    void OnEnable() override;
    // Turns toward the animal; hides once it is gone.
    void Update() override;

    const engine::Ref<engine::GameObject>& target() const { return pig; }

private:
    engine::Routine HideLater();

    engine::Ref<engine::GameObject> pig;
};
