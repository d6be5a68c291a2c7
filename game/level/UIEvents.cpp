#include "game/level/UIEvents.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "engine/util/Log.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/core/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameData.h"
#include "game/core/PadBindings.h"
#include "game/core/PersistableSO.h"
#include "game/level/LevelManager.h"
#include "game/menu/MainMenu.h"
#include "game/menu/SettingsScreen.h"
#include "game/weapon/look/FPSInputController.h"
#include "game/weapon/look/MouseLock.h"

namespace {

constexpr float kPanelDelay = 2.0f;         // real seconds before the level-complete panel
constexpr float kInterstitialDelay = 2.0f;  // real seconds after a banner or a panel
constexpr float kFailedDelay = 1.0f;        // real seconds after an attack
constexpr float kBannerHide = 7.0f;         // scaled seconds
constexpr float kBannerSlide = 1.0f;        // scaled seconds

// The zoom indicator's value for each zoom step; later steps show 0.
constexpr float kZoomSteps[] = {0.0f, 0.226f, 0.487f, 0.738f, 1.0f};

void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

bool IsOpen(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeInHierarchy();
}

engine::SceneManager& Scenes() {
    return engine::Engine::Current().scenes();
}

// Takes a pointer to member instead of a clip, so the clip is read only after the audio manager is
// known to exist. Without a manager there is simply no sound.
void PlaySfx(engine::AudioClipPtr AudioManager::*clip) {
    if (AudioManager* audio = AudioManager::instance.Get())
        audio->PlaySingleSFX(audio->*clip, 1.0f);
}

}  // namespace

bool UIEvents::IsPaused() {
    return static_cast<bool>(pausedBy_);
}

bool UIEvents::HoldsCursor() {
    const UIEvents* hud = current_.Get();
    return hud && (IsOpen(hud->PausePanel) || IsOpen(hud->GameOver) ||
                   IsOpen(hud->LevelCompletedPanel) || IsOpen(hud->WatchRewardedPanel));
}

bool UIEvents::LevelEnded() {
    const UIEvents* hud = current_.Get();
    return hud && hud->levelEnded_;
}

void UIEvents::Start() {
    // Set before the hub is checked, so HoldsCursor works even for a HUD that hears no events.
    current_ = this;
    MainMenu::ShowAd = true;
    engine::AudioListener::volume = AudioManager::isSoundOn ? 1.0f : 0.0f;
    ReportLevel(MainMenu::SelectedLevel, "start");
    if (!EventManager::Instance) {
        engine::Log::Error(
            "UIEvents: no EventManager, so the HUD hears nothing of the level; put the hub in "
            "the first scene");
        return;
    }
    AddListeners(*EventManager::Instance);
}

void UIEvents::AddListeners(EventManager& hub) {
    hub.onGameCompleted.AddListener(this, [this] { WaveBanner(); });
    hub.onLevelCompleted.AddListener(this, [this] {
        // Set at once and not after the routine's wait, so that leaving in between still finds a
        // completion to commit.
        completionPending_ = true;
        StartRoutine(LevelCompleted());
    });
    hub.OnPigShoot.AddListener(this, [this] { ShowBanner(); });
    hub.onGameOver.AddListener(this, [this] { StartRoutine(WaitShow()); });
    hub.onZoom.AddListener(this, [this] { ZoomStep(); });
    hub.onToggleZoom.AddListener(this, [this] { ZoomReset(); });
    // The listeners above capture this HUD and are added on each visit. The two below are skipped
    // when this hub already has them.
    if (ownerlessOn_.Get() == &hub) return;
    ownerlessOn_ = &hub;
    hub.onRewardedVedio.AddListener([] { RewardRestart(); });
    // Mutes the game until RewardRestart or the next HUD's Start sets the volume again.
    hub.onRewardedVedioShowing.AddListener([] { engine::AudioListener::volume = 0.0f; });
}

void UIEvents::LateUpdate() {
    // After every Update: the desktop look has had its say about the cursor on this
    // Esc (it frees it), so the cursor that Resume locks stays locked.
    // A controller's pause button works as Esc, and its B as Esc on the pause panel
    // alone: the settings over it close by their own way back, which the focus clicks.
    const PadBindings& pad = PadBindings::Current();
    const engine::UISystem* ui = engine::Engine::Current().Find<engine::UISystem>();
    const bool padBack = IsPaused() && engine::Input::GetPadDown(engine::PadControl::B) &&
                         !(ui && ui->focus().cancelUsed());
    if (engine::Input::GetKeyDown("escape") || engine::Input::GetPadDown(pad.pause) || padBack) {
        // Esc steps back one screen at a time: settings opened over the pause panel
        // close first (and save), the next Esc resumes.
        if (IsPaused()) {
            if (!CloseSettings()) Resume();
        } else if (!HoldsCursor()) {
            Pause();
        }
    }
    // The hint button's key, for a player whose hand is on the mouse or the controller.
    if ((engine::Input::GetKeyDown("h") || engine::Input::GetPadDown(pad.hint)) && !IsPaused() &&
        !HoldsCursor()) {
        PlaySfx(&AudioManager::Click);
        Hint();
    }
    if (pausedBy_.Get() == this && engine::Time::timeScale() != 0.0f)
        engine::Time::SetTimeScale(0.0f);
}

void UIEvents::OnDestroy() {
    FinishLevelCompletedEarly();
    if (pausedBy_.Get() == this) pausedBy_ = nullptr;
}

// --- Banners -------------------------------------------------------------------

void UIEvents::ShowBanner() {
    if (!MissionStats) return;
    MissionStats->gameObject().SetActive(true);
    engine::Tween::MoveY(*MissionStats, bannerRestY, kBannerSlide).SetEase(engine::Ease::Linear);
    StartRoutine(HideMissionPanel());
}

void UIEvents::WaveBanner() {
    if (statsText) statsText->text = "Good Job!\nFind Next Targets And Shoot Them All ";
    ShowBanner();
    StartRoutine(ShowInterstitial());
}

engine::Routine UIEvents::HideMissionPanel() {
    // Scaled time: a pause stops this countdown, and the banner keeps the seconds it had left.
    co_await engine::WaitForSeconds{kBannerHide};
    if (MissionStats) MissionStats->gameObject().SetActive(false);
}

engine::Routine UIEvents::ShowInterstitial() {
    // Real time, so the wait also runs out while the game is paused at a time scale of 0.
    co_await engine::WaitForSecondsRealtime{kInterstitialDelay};
    if (AdsManager::Instance)
        AdsManager::Instance->ShowVideoAdOnTimer(ActiveSceneName());
    else
        engine::Log::Error("UIEvents: no AdsManager for the interstitial; put the ads "
                           "orchestrator in the first scene");
}

// --- Level complete and failed ---------------------------------------------------

engine::Routine UIEvents::LevelCompleted() {
    co_await engine::WaitForSecondsRealtime{kPanelDelay};
    CommitLevelCompleted();
    if (LevelCompletedScore)
        LevelCompletedScore->text = fmt::format("Score : {}", LevelManager::Score);
    if (LevelCompletedRank) LevelCompletedRank->text = "Rank : " + LevelManager::Rank;
    if (LevelCompletedDistance) LevelCompletedDistance->text = DistanceLine();
    SetActive(LevelCompletedPanel, true);
    MouseLock::MouseLocked(false);
    StartRoutine(HideMissionPanel());
    ReportLevel(MainMenu::SelectedLevel + 1, "complete");
    levelEnded_ = true;
    StartRoutine(ShowInterstitial());
}

void UIEvents::CommitLevelCompleted() {
    if (!completionPending_) return;
    // Cleared before the work starts, so a second caller returns at the check above. A commit that
    // fails further down is not tried again.
    completionPending_ = false;
    if (!data) {
        engine::Log::Error(
            "UIEvents: no GameData set, so the next level cannot be unlocked; give the HUD the "
            "progress asset the persister saves");
        return;
    }
    const int next = MainMenu::SelectedLevel + 1;
    // The upper bound covers the last level, which has nothing after it: with 7 entries, finishing
    // level 6 gives 7 and unlocks nothing.
    if (next >= 0 && next < static_cast<int>(data->Levels.size())) data->Levels[next] = true;
    // The level flow leaves the size of its last wave, 9, in the progress record. Without this
    // reset the next level would begin with a wave of 9.
    data->MaxPigs = GameData::kFirstWave;
    if (!PersistableSO::Instance) {
        engine::Log::Error(
            "UIEvents: no PersistableSO, so the unlock of level {} is not saved; put the "
            "persister in the first scene",
            next);
        return;
    }
    // A failed save is logged (the persister says why); the panel still shows, and the
    // unlock stays in memory for the next save.
    if (auto saved = PersistableSO::Instance->WriteData(); !saved)
        engine::Log::Error("UIEvents: the progress after level {} was not saved: {}",
                           MainMenu::SelectedLevel, saved.error());
}

engine::Routine UIEvents::WaitShow() {
    co_await engine::WaitForSecondsRealtime{kFailedDelay};
    PlaySfx(&AudioManager::dead);
    if (Damage) Damage->gameObject().SetActive(true);
    SetActive(WatchRewardedPanel, true);
    MouseLock::MouseLocked(false);
    ReportLevel(MainMenu::SelectedLevel, "failed");
    levelEnded_ = true;
}

// Only requests the video. The panel stays open, and the scene is reloaded when onRewardedVedio
// fires, through RewardRestart.
void UIEvents::ResumeGame() {
    PlayClick();
    if (AdsManager::Instance)
        AdsManager::Instance->ShowRewardedVideo(ActiveSceneName());
    else
        engine::Log::Error("UIEvents: no AdsManager for the rewarded video; put the ads "
                           "orchestrator in the first scene");
}

void UIEvents::NoThanks() {
    PlayClick();
    SetActive(WatchRewardedPanel, false);
    if (Score) Score->text = fmt::format("Score : {}", LevelManager::Score);
    if (Rank) Rank->text = "Rank : " + LevelManager::Rank;
    if (GameOverVisit) GameOverVisit->text = VisitLine();
    SetActive(GameOver, true);
    StartRoutine(ShowInterstitial());
}

namespace {
std::string BestShot(const ScoreManager* scores) {
    if (!scores || scores->Kills == 0) return "Best shot : -";
    return fmt::format("Best shot : {} m",
                       static_cast<long long>(std::floor(scores->BestDistance)));
}
}  // namespace

std::string UIEvents::VisitLine() const {
    return fmt::format("Kills : {}   {}", scores ? scores->Kills : 0, BestShot(scores.Get()));
}

std::string UIEvents::DistanceLine() const {
    return fmt::format("Distance score : {}   {}", scores ? scores->Score : 0,
                       BestShot(scores.Get()));
}

// --- Pause and leaving -------------------------------------------------------------

void UIEvents::Pause() {
    if (AdsManager::Instance) AdsManager::Instance->ShowVideoAdOnTimer(ActiveSceneName());
    PlayClick();
    OpenPause();
}

void UIEvents::OpenPause() {
    SetPaused(true);
    SetActive(PausePanel, true);
    MouseLock::MouseLocked(false);
    if (EventManager::Instance) EventManager::Instance->onGamePause.Invoke();
}

void UIEvents::OnApplicationFocus(bool focused) {
    // A player who turns to another window expects the hunt to wait for them, on the
    // pause panel. It is not their pause button, so no interstitial and no click.
    if (focused || IsPaused() || HoldsCursor() || current_.Get() != this) return;
    OpenPause();
}

bool UIEvents::CloseSettings() {
    // The screen is looked up under the pause panel on each call, so no reference to it has to be
    // kept. Without a pause panel the answer is that none is open.
    SettingsScreen* open =
        PausePanel ? PausePanel->GetComponentInChildren<SettingsScreen>() : nullptr;
    if (!open) return false;
    open->Close();
    return true;
}

void UIEvents::Resume() {
    PlayClick();
    SetPaused(false);
    SetActive(PausePanel, false);
    // The desktop look takes the cursor back; a rig with touch areas only keeps it free,
    // as they drive the look only while it is.
    if (const auto* look = engine::FindObjectOfType<FPSInputController>();
        look && look->isActiveAndEnabled())
        MouseLock::MouseLocked(true);
    if (EventManager::Instance) EventManager::Instance->onGameStart.Invoke();
}

void UIEvents::Home() {
    StartOver(kMenuScene);
}

void UIEvents::Restart() {
    StartOver(kHuntingScene);
}

void UIEvents::StartOver(int scene) {
    // These are static and survive a scene load, so they have to be cleared by hand. Next does not
    // come through here, which is how score and hunts carry over into the following level.
    LevelManager::Score = 0;
    LevelManager::totalHit = 0;
    LevelManager::Rank.clear();
    PlayClick();
    LeaveLevel();
    Scenes().LoadScene(scene);
}

void UIEvents::Next() {
    MainMenu::isLevelCompleted = true;
    // Pressed while paused, a time scale of 0 would follow into the menu and hold
    // its level load there forever.
    LeaveLevel();
    Scenes().LoadScene(kMenuSceneName);
}

void UIEvents::RewardRestart() {
    engine::AudioListener::volume = 1.0f;
    // The offer can open over the pause panel; a pause left holding would have the old
    // HUD stop the clock again in this frame, and the new visit would start frozen.
    pausedBy_ = nullptr;
    engine::Time::SetTimeScale(1.0f);
    Scenes().LoadScene(kHuntingScene);
}

void UIEvents::LeaveLevel() {
    SetPaused(false);
    FinishLevelCompletedEarly();
}

void UIEvents::FinishLevelCompletedEarly() {
    if (!completionPending_) return;
    CommitLevelCompleted();
    // No panel for a player who has gone, but the completion still counts.
    ReportLevel(MainMenu::SelectedLevel + 1, "complete");
}

// The time scale and pausedBy_ change together, because LateUpdate forces the scale back to 0 for
// as long as pausedBy_ names this HUD. Ending a pause sets the scale to 1, not to the value it had
// before.
void UIEvents::SetPaused(bool on) {
    engine::Time::SetTimeScale(on ? 0.0f : 1.0f);
    if (on)
        pausedBy_ = this;
    else
        pausedBy_ = nullptr;
}

// --- Hint and zoom -------------------------------------------------------------------

void UIEvents::Hint() {
    SetActive(Arrow, true);
}

void UIEvents::HideHint() {
    SetActive(Arrow, false);
}

void UIEvents::ZoomStep() {
    zoom();
    SetActive(ZoomerToggleButton, true);
    SetActive(Scope, true);
}

// Shows the value for the current count, then advances it. The first step finds 0 and shows 0, the
// second shows 0.226 and the fifth 1.0; a sixth finds count at 5, outside the table, and shows 0
// again.
void UIEvents::zoom() {
    if (Zoomer) {
        Zoomer->SetValue(0.0f);
        Zoomer->gameObject().SetActive(true);
        if (count >= 1 && count <= 4) Zoomer->SetValue(kZoomSteps[count]);
    }
    // Advances even without a Zoomer, since zoomSteps() reports this count.
    ++count;
}

void UIEvents::ZoomReset() {
    if (Zoomer) Zoomer->gameObject().SetActive(false);
    SetActive(ZoomerToggleButton, false);
    SetActive(Scope, false);
    // Without this the next zoom would carry on from the old step instead of starting at 0.
    count = 0;
    if (Zoomer) Zoomer->SetValue(0.0f);
}

// --- Helpers -------------------------------------------------------------------------

void UIEvents::PlayClick() {
    PlaySfx(&AudioManager::Click);
}

void UIEvents::ReportLevel(int level, std::string_view what) {
    // The level and the outcome go as two separate parts: level 2 at its start sends LVL2 and
    // start.
    AnalyticsManager::ReportCustomEvent(AnalyticsType::GameData,
                                        {fmt::format("LVL{}", level), std::string(what)});
}

std::string_view UIEvents::ActiveSceneName() {
    return Scenes().activeSceneName();
}
