/*
 * Assembles HUD elements from small steps that build on each other. Element creates the object
 * with its UIRect, Block and Words add a visible component to an existing object, and Label and
 * ButtonAt combine these into finished pieces. The returned references let callers adjust or wire
 * the result further.
 */
#include "content/hud/HudWidgets.h"

#include "content/hud/HudStyle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/core/AudioManager.h"
#include "game/core/PhysicsLayersAndTags.h"

namespace content {

engine::GameObject& HudWidgets::Element(engine::Transform& parent, const char* name,
                                        const Place& p) {
    engine::GameObject& go = parent.gameObject().scene().Create(name);
    go.SetLayer(Layers::UI);
    go.transform().SetParent(&parent, false);
    auto& rect = go.AddComponent<engine::UIRect>();
    // Both anchors are the same point, so sizeDelta is the element's actual size and does not vary
    // with the parent's.
    rect.SetAnchors(p.anchor, p.anchor);
    rect.pivot = p.pivot;
    rect.anchoredPosition = p.at;
    rect.sizeDelta = p.size;
    return go;
}

engine::GameObject& HudWidgets::Stretched(engine::Transform& parent, const char* name) {
    // The default place only serves to get a UIRect; Stretch then replaces its layout.
    engine::GameObject& go = Element(parent, name, {});
    go.GetComponent<engine::UIRect>()->Stretch();
    return go;
}

engine::Image& HudWidgets::Block(engine::GameObject& go, engine::Color color, bool blocksPointer) {
    auto& image = go.AddComponent<engine::Image>();
    image.color = color;
    image.raycastTarget = blocksPointer;
    return image;
}

engine::Text& HudWidgets::Words(engine::GameObject& go, const std::string& text, int size,
                                engine::TextAnchor align) {
    auto& label = go.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = size;
    label.color = HudStyle::Text();
    label.alignment = align;
    label.outlineColor = HudStyle::TextOutline();
    label.outlineWidth = HudStyle::kOutline;
    return label;
}

engine::Text& HudWidgets::Label(engine::Transform& parent, const char* name, const Place& p,
                                const std::string& text, int size, engine::TextAnchor align) {
    return Words(Element(parent, name, p), text, size, align);
}

engine::Button& HudWidgets::ButtonAt(engine::Transform& parent, const char* name, const Place& p,
                                     engine::Color color, const engine::Object* owner,
                                     std::function<void()> action) {
    engine::GameObject& go = Element(parent, name, p);
    // The image gives the button its visible area and, with blocksPointer left at true, makes it a
    // pointer target. No caption is added; callers place their own label.
    Block(go, color);
    auto& button = go.AddComponent<engine::Button>();
    // An empty std::function would throw when called, so it is never registered.
    if (action) button.onClick.AddListener(owner, std::move(action));
    return button;
}

void HudWidgets::Click() {
    // Without an audio manager the click is simply silent.
    if (AudioManager* audio = AudioManager::instance.Get())
        audio->PlaySingleSFX(audio->Click, 1.0f);
}

}  // namespace content
