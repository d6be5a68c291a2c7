/*
 * Fills an unset LootAtObject with the root object of this hierarchy.
 */
#include "game/level/AS_RagdollReplace.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void AS_RagdollReplace::Start() {
    if (!LootAtObject) LootAtObject = &transform().root().gameObject();
}
