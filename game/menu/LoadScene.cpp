#include "game/menu/LoadScene.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/Tween.h"
#include "engine/util/Log.h"
#include "game/ads/AdmobAdsManager.h"

namespace {
constexpr int kMenuScene = 1;
}

void LoadScene::Start() {
    if (Logo) engine::Tween::Scale(*Logo, kLogoScale, kLogoSeconds).SetEase(engine::Ease::Linear);
    StartRoutine(loadScene());
    if (!AdmobAdsManager::Instance) {
        engine::Log::Error(
            "LoadScene: no AdmobAdsManager in the first scene; an app-open close cannot open the "
            "menu (the splash still opens it after {} s)",
            kSteps);
        return;
    }
    // Owned by the splash, so the listener goes with it: a later app-open close, say in
    // the middle of a level, must not throw the player back to the menu.
    AdmobAdsManager::Instance->OnAppOpenHide.AddListener(this, [this] { OpenMenu(); });
}

engine::Routine LoadScene::loadScene() {
    for (int i = 0; i < kSteps; ++i) {
        co_await engine::WaitForSeconds{1.0f};
        if (loading) loading->SetValue(loading->value() + kStepFill);
    }
    OpenMenu();
}

void LoadScene::OpenMenu() {
    // The bar and an app-open close may both finish in the frame the splash ends.
    if (menuRequested_) return;
    menuRequested_ = true;
    engine::Engine::Current().scenes().LoadScene(kMenuScene);
}
