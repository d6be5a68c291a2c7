/*
 * A single lookup at Start finds the scene object by name, takes its text label and fills it from
 * the SDK that MediationInitialization::Sdk() returns; a missing object or label leaves only a
 * warning.
 */
#include "game/ads/GetPluginVersionScript.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "game/ads/MediationInitialization.h"
#include "services/mediation/MediationNetwork.h"

void GetPluginVersionScript::Start() {
    engine::GameObject* go = engine::GameObject::Find("PluginVersionText");
    engine::Text* label = go ? go->GetComponent<engine::Text>() : nullptr;
    if (!label) {
        engine::Log::Warn("GetPluginVersionScript: no object \"PluginVersionText\" with a text "
                          "label in the scene; add one to show the plugin version");
        return;
    }
    label->text = MediationInitialization::Sdk().PluginVersion();
}
