#include "game/weapon/WeaponZoom.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/gui/GUI.h"
#include "engine/render/components/MeshRenderer.h"
#include "game/weapon/Crosshair.h"

namespace {
constexpr int kMaskDepth = 100;  // deeper than anything else the GUI pass draws
}  // namespace

void WeaponZoom::Start() {
    objectTemp.clear();
    for (engine::MeshRenderer* r :
         gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
        // Never this object itself: hiding it would stop the component that shows it again.
        if (&r->gameObject() != &gameObject()) objectTemp.emplace_back(&r->gameObject());
    }
    saved = true;
    if (!FPSCamera && transform().parent()) {
        if (engine::GameObject* cam = engine::GameObject::Find("FPSCamera"))
            FPSCamera = cam->GetComponent<engine::Camera>();
    }
}

void WeaponZoom::Update() {
    if (!FPSCamera) return;
    IsZoom = FPSCamera->fieldOfView <= ThresholdFOV && FPSCamera->enabled();
    if (!saved) return;
    for (auto& go : objectTemp)
        if (go && go->activeSelf() == IsZoom) go->SetActive(!IsZoom);
}

void WeaponZoom::OnGUI() {
    if (IsZoom) {
        if (!CrosshairZoom) return;
        const float side = 1.8f * static_cast<float>(engine::Screen::height());
        const float x = static_cast<float>(engine::Screen::width()) * 0.5f - side * 0.5f;
        const float y = static_cast<float>(engine::Screen::height()) * 0.5f - side * 0.5f;
        // The mask is the backdrop of the zoomed view: the score and every other GUI
        // draw of the pass lie on it, whichever component drew first.
        const int depth = engine::GUI::depth;
        engine::GUI::depth = kMaskDepth;
        engine::GUI::DrawTexture({x, y, side, side}, CrosshairZoom);
        engine::GUI::depth = depth;
    } else if (CrosshairImg) {
        Crosshair::DrawCentred(CrosshairImg);
    }
}
