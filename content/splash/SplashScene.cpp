/*
 * Puts a camera and one canvas into the given scene, then hands the logo's transform and the
 * loading bar to a LoadScene component on that canvas, which is all this code leaves running.
 */
#include "content/splash/SplashScene.h"

#include "content/level/LongLivedServices.h"
#include "content/menu/MenuArt.h"
#include "content/menu/MenuWidgets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/components/Camera.h"
#include "game/core/PhysicsLayersAndTags.h"
#include "game/menu/LoadScene.h"

namespace content {

using W = MenuWidgets;

void SplashScene::Build(engine::Scene& scene) {
    LongLivedServices::EnsureIn(scene);

    engine::GameObject& eye = scene.Create("Main Camera");
    eye.SetTag(Tags::MainCamera);
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    camera.backgroundColor = engine::Color::Hex(0x0E1217);

    engine::GameObject& canvas = W::Canvas(scene, "SplashCanvas");
    // The logo grows about its own centre; the title under it grows with it.
    engine::Image& logo =
        W::Picture(canvas, "Logo", {{0.5f, 0.5f}, {0.0f, 60.0f}, {200, 200}}, MenuArt::Logo());
    // The rect starts at the corner and spans half the width at full height, so half of the
    // picture fills the square 200 by 200 box.
    logo.sprite.uv = {0.0f, 0.0f, 0.5f, 1.0f};  // the emblem half of the picture
    W::Label(logo.gameObject(), "Title", {{0.5f, 0.0f}, {0.0f, -70.0f}, {600, 60}}, "RIDGELINE",
             44);

    engine::Slider& bar = W::Bar(canvas, "LoadingBar", {{0.5f, 0.0f}, {0.0f, 70.0f}, {560, 14}});

    // Added last, because its fields point at the logo and the bar made above.
    auto& splash = canvas.AddComponent<LoadScene>();
    splash.Logo = &logo.transform();
    splash.loading = &bar;
}

}  // namespace content
