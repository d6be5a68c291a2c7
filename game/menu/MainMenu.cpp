/*
 * Drives the menu by switching panels on and off: Play opens the weapon selection, SelectWeapon
 * the level selection, and SelectLevel ends in a coroutine that waits, loads the hunting scene in
 * the background and lets it take over. The static members outlast the scene, so Start reads the
 * one-shot flags an earlier scene left, clears them and opens the matching panel or asks for an
 * ad. Update feeds Esc to StepBack, which closes the topmost open screen until a level is on its
 * way. Panels left unset are skipped.
 */
#include "game/menu/MainMenu.h"

#include "game/menu/RecordsScreen.h"

#include <algorithm>

#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/util/Config.h"
#include "engine/util/Log.h"
#include "game/ads/AdmobAdsManager.h"
#include "game/ads/AdmobBanner.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/AppMetricaEvent.h"
#include "game/core/AudioManager.h"
#include "game/menu/SettingsScreen.h"

namespace {

constexpr int kHuntingScene = 2;

std::string ActiveSceneName() {
    return engine::Engine::Current().scenes().activeSceneName();
}

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

// Asks for the whole hierarchy: a panel whose own flag is on but whose parent is hidden counts as
// not shown.
bool IsShown(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeInHierarchy();
}

}  // namespace

void MainMenu::Start() {
    // The flag is static and set before the slot is looked up, so this asks for the banner at most
    // once a run, even if the first menu finds no slot.
    if (!AdmobAdsManager::firstAppopen) {
        AdmobAdsManager::firstAppopen = true;
        AdmobAdsManager* ads = AdmobAdsManager::Instance.Get();
        if (ads && !ads->Banners.empty() && ads->Banners[0].Banner)
            ads->Banners[0].Banner->RequestLowBanner();
        else
            engine::Log::Debug("MainMenu: no banner slot to load on the first start");
    }
    // Cleared below once read, so only the visit right after a finished level opens on the level
    // selection.
    if (isLevelCompleted) {
        SetShown(SelectionPanel, true);
        SetLockedStatus();
    }
    isLevelCompleted = false;
    // Back from a film the records screen opened.
    if (RecordsScreen::reopen) {
        RecordsScreen::reopen = false;
        SetShown(RecordsPanel, true);
    }
    // A button that could only log "no page" would look broken; disabled, it says so.
    if (RateUsButton) RateUsButton->interactable = HasPage(kStorePageKey);
    if (MoreGamesButton) MoreGamesButton->interactable = HasPage(kDeveloperPageKey);
    for (const auto& model : Weapon) {
        if (!model) continue;
        // Each loop adds the same quarter turns again: a turntable that never stops.
        engine::Tween::LocalRotate(model->transform(), {-90.0f, -90.0f, 90.0f}, 1.0f)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Incremental);
    }
    // Lowered before asking: without an AdsManager the request is dropped, not kept for the next
    // visit.
    if (ShowAd) {
        ShowAd = false;
        if (AdsManager::Instance) AdsManager::Instance->ShowVideoAdOnTimer(ActiveSceneName());
    }
    if (PlayButton)
        engine::Tween::Scale(PlayButton->transform(), 1.1f, 1.0f)
            .SetLoops(-1, engine::LoopType::Yoyo);
    if (AudioManager::instance)
        AudioManager::instance->PlaySingleBG(AudioManager::instance->MainMenu, 0.5f, true);
}

void MainMenu::SetLockedStatus() {
    if (!gamedata) {
        engine::Log::Error("MainMenu: gamedata is not set; give it the GameData asset");
        return;
    }
    const std::size_t levels = gamedata->Levels.size();
    if (LoockedStatus.size() < levels)
        engine::Log::Error("MainMenu: {} lock icons for {} levels; add one per level button",
                           LoockedStatus.size(), levels);
    // Stops at the shorter list: with 10 levels and 8 icons, levels 8 and 9 keep whatever state
    // their buttons had.
    for (std::size_t i = 0; i < levels && i < LoockedStatus.size(); ++i) {
        const bool unlocked = gamedata->Levels[i];
        if (engine::Button* button = LevelButtonOf(LoockedStatus[i]))
            button->interactable = unlocked;
        SetShown(LoockedStatus[i], !unlocked);
    }
}

// Finds the button through its lock icon's parent, so the icon must stay a direct child of the
// button's object; otherwise the result is null and callers skip it.
engine::Button* MainMenu::LevelButtonOf(const engine::Ref<engine::GameObject>& lock) {
    if (!lock) return nullptr;
    engine::Transform* parent = lock->transform().parent();
    return parent ? parent->gameObject().GetComponent<engine::Button>() : nullptr;
}

void MainMenu::ShowSelectionPanel() {
    SetShown(SelectionPanel, true);
    SetLockedStatus();
}

void MainMenu::Play() {
    Click();
    ChangeWeapon();
    SetShown(WeaponSelection, true);
}

void MainMenu::ChangeWeapon() {
    if (Weapon.size() < 2) {
        engine::Log::Error("MainMenu: Weapon needs the two rifle models, has {}", Weapon.size());
        return;
    }
    // The flag is read before it flips: starting at false, the first call shows model 0 and leaves
    // it true, the next shows model 1 and leaves it false.
    SetShown(Weapon[0], !isWeapon1);
    SetShown(Weapon[1], isWeapon1);
    isWeapon1 = !isWeapon1;
    Click();
}

void MainMenu::SelectWeapon() {
    // ChangeWeapon has already flipped the flag, so true means model 0 is on show and index 0 is
    // stored.
    SelectedWeapon = isWeapon1 ? 0 : 1;
    Click();
    SetShown(WeaponSelection, false);
    AppMetricaEvent::ReportEvent("WeaponSlected" + std::to_string(SelectedWeapon));
    ShowSelectionPanel();
}

void MainMenu::WeaponSelectionBack() {
    SetShown(MainMenuPanel, true);
    SetShown(WeaponSelection, false);
    Click();
}

void MainMenu::Home() {
    SetShown(SelectionPanel, false);
    SetShown(WeaponSelection, true);
    Click();
}

// Unlike Home, this opens nothing else; whatever is active behind the level selection comes into
// view.
void MainMenu::BackSelection() {
    Click();
    SetShown(SelectionPanel, false);
}

void MainMenu::SelectLevel(int level) {
    SelectedLevel = level;
    LoadButton();
    AppMetricaEvent::ReportEvent("LevelSelection" + std::to_string(level));
}

void MainMenu::LoadButton() {
    if (showad) {
        if (AdsManager::Instance) AdsManager::Instance->ShowVideoAdOnTimer(ActiveSceneName());
    } else {
        showad = true;  // the first level start of a run asks for no interstitial
    }
    // One level per visit: the buttons stay off until the scene is left.
    for (const auto& lock : LoockedStatus)
        if (engine::Button* button = LevelButtonOf(lock)) button->interactable = false;
    // SetLockedStatus would switch unlocked buttons back on, so it must not run between here and
    // the scene change.
    StartRoutine(LoadScene());
}

// Notes the start time for loadProgress, waits kLoadDelay, then holds the loaded scene until it
// reports ready. The time is scaled, so a paused clock would hold up both the wait and the bar.
engine::Routine MainMenu::LoadScene() {
    chosenAt_ = engine::Time::time();
    co_await engine::WaitForSeconds{kLoadDelay};
    // Raised only now: during the wait, StepBack is held off by LoadingPanel being shown.
    levelLoading_ = true;
    auto op = engine::Engine::Current().scenes().LoadSceneAsync(kHuntingScene);
    if (!op) co_return;  // refused with its own log line
    load_ = op;
    op->allowSceneActivation = false;
    while (!op->isDone) {
        // A held load waits at 0.9 until it is allowed to finish.
        if (op->progress >= 0.9f) op->allowSceneActivation = true;
        co_await engine::NextFrame{};
    }
}

float MainMenu::loadProgress() const {
    if (chosenAt_ < 0.0) return 0.0f;
    // Divided by 0.9 because a held load stops there: 0.45 gives 0.5 + 0.5 * 0.5 = 0.75, and 0.9
    // gives a full bar.
    if (load_) return 0.5f + 0.5f * std::clamp(load_->progress / 0.9f, 0.0f, 1.0f);
    // 1.5 s into the 3 s wait gives 0.5 * 0.5 = 0.25. If the load is refused, load_ stays null and
    // the result rests at 0.5.
    const double waited = (engine::Time::time() - chosenAt_) / kLoadDelay;
    return 0.5f * static_cast<float>(std::clamp(waited, 0.0, 1.0));
}

void MainMenu::SoundToggle() {
    Click();
    Sound();
}

void MainMenu::Sound() {
    engine::Image* image = SoundButton ? SoundButton->GetComponent<engine::Image>() : nullptr;
    if (AudioManager::isSoundOn) {
        AudioManager::isSoundOn = false;
        if (image) image->sprite = SoundOff;
        if (AudioManager::instance) AudioManager::instance->stopSingle();
        engine::AudioListener::volume = 0.0f;
        return;
    }
    // The listener is turned up before Click, which would otherwise play at volume 0.
    engine::AudioListener::volume = 1.0f;
    Click();
    AudioManager::isSoundOn = true;
    if (image) image->sprite = SoundOn;
    if (AudioManager::instance) {
        const auto& music = AudioManager::instance->soundSource;
        // Paused part-way, Play would start over; UnPause carries on from there.
        if (music && !music->isPlaying()) {
            if (music->isPaused())
                music->UnPause();
            else
                music->Play();
        }
    }
}

void MainMenu::RateUs() {
    Click();
    OpenPage(kStorePageKey);
}

void MainMenu::MoreGames() {
    Click();
    OpenPage(kDeveloperPageKey);
}

void MainMenu::Update() {
    if (engine::Input::GetKeyDown("escape")) StepBack();
}

bool MainMenu::StepBack() {
    // Nearest screen first: the settings and the records lie over everything else.
    if (IsShown(SettingsPanel)) {
        // Close hides the screen's own object, and its OnDisable then writes the changed settings.
        if (SettingsScreen* screen = SettingsPanel->GetComponentInChildren<SettingsScreen>())
            screen->Close();  // saves, as its Done button does
        else
            SetShown(SettingsPanel, false);
        return true;
    }
    if (IsShown(RecordsPanel)) {
        Click();
        SetShown(RecordsPanel, false);
        return true;
    }
    // The level is chosen and loading: no way back, as the buttons are locked too.
    if (levelLoading_ || IsShown(LoadingPanel)) return false;
    if (IsShown(SelectionPanel)) {
        Home();
        return true;
    }
    if (IsShown(WeaponSelection)) {
        WeaponSelectionBack();
        return true;
    }
    return false;
}

void MainMenu::ShowSettings() {
    Click();
    SetShown(SettingsPanel, true);
}

void MainMenu::ShowRecords() {
    Click();
    SetShown(RecordsPanel, true);
}

bool MainMenu::HasPage(std::string_view key) {
    return !engine::Engine::Current().config().GetString(key, "").empty();
}

void MainMenu::OpenPage(std::string_view key) const {
    engine::Engine& eng = engine::Engine::Current();
    const std::string url = eng.config().GetString(key, "");
    if (url.empty()) {
        engine::Log::Debug("MainMenu: no page to open; set \"{}\" in the settings", key);
        return;
    }
    // The platform refuses anything but http(s) with its own log line.
    eng.platform().OpenURL(url);
}

void MainMenu::Click() const {
    if (AudioManager::instance)
        AudioManager::instance->PlaySingleSFX(AudioManager::instance->Click, 1.0f);
}
