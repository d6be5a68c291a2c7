#include "game/menu/Loading.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"

void Loading::Awake() {
    if (instance) {
        engine::Destroy(*this);
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void Loading::Start() {
    // A copy that removes itself does nothing more; its panel may be the overlay's.
    if (instance != this) return;
    if (Loadingpanel) Loadingpanel->SetActive(false);
}

void Loading::OnEnable() {
    // A second copy is on its way out; only the live overlay fills.
    if (instance != this) return;
    if (slider) slider->fillAmount = 0.0f;
    // Each activation runs its own routine; two side by side fill twice as fast.
    StartRoutine(Progress());
}

void Loading::ShowLoading() {
    gameObject().SetActive(true);
    if (Loadingpanel) Loadingpanel->SetActive(true);
}

engine::Routine Loading::Progress() {
    while (slider && slider->fillAmount < 1.0f) {
        slider->fillAmount += kStep;
        co_await engine::WaitForSecondsRealtime{kStepSeconds};
    }
    if (Loadingpanel) Loadingpanel->SetActive(false);
    if (isLoadScene) engine::Engine::Current().scenes().LoadScene(SceneName);
}
