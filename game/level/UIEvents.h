// UIEvents: the hunting scene's HUD logic. Turns the level's events into banners and
// panels, owns pause and resume, the home, restart and next-level actions, the zoom
// indicator and the hint arrow's buttons; unlocks the next level and saves progress
// when a level is completed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/level/ScoreManager.h"

namespace engine {
class Image;
class Slider;
class Text;
class UIRect;
}  // namespace engine
class GameData;
class EventManager;

class UIEvents : public engine::Component {
public:
    // --- Set by the scene builder ---------------------------------------------
    engine::Ref<engine::GameObject> PausePanel;
    engine::Ref<engine::GameObject> GameOver;  // level-failed panel
    engine::Ref<engine::Text> Score;           // score line of the level-failed panel
    engine::Ref<engine::Text> Rank;            // rank line of the level-failed panel
    // Under the rank: this visit's kills and best shot, from `scores`.
    engine::Ref<engine::Text> GameOverVisit;
    engine::Ref<engine::UIRect> MissionStats;  // mission banner
    engine::Ref<engine::Text> statsText;       // mission banner text
    engine::Ref<engine::Image> Damage;         // red overlay shown when the level fails
    engine::Ref<engine::GameObject> ZoomerToggleButton;
    engine::Ref<engine::GameObject> Scope;
    engine::Ref<engine::Text> LevelCompletedScore;
    engine::Ref<engine::Text> LevelCompletedRank;
    // The second labelled line: the distance score the HUD showed and the best shot,
    // so the panel's "Score" (kills x 10) and the HUD's score read as two numbers.
    engine::Ref<engine::Text> LevelCompletedDistance;
    engine::Ref<ScoreManager> scores;  // this visit's distance score and best shot
    engine::Ref<engine::GameObject> LevelCompletedPanel;
    // The progress record; must be the asset the persister saves.
    std::shared_ptr<GameData> data;
    engine::Ref<engine::GameObject> WatchRewardedPanel;  // continue by rewarded video
    engine::Ref<engine::GameObject> Arrow;               // the hint arrow
    engine::Ref<engine::Slider> Zoomer;                  // zoom indicator, 0 … 1

    // Build indices and the menu's name, as the scene list is laid out.
    static constexpr int kMenuScene = 1;
    static constexpr int kHuntingScene = 2;
    static constexpr const char* kMenuSceneName = "Menu";
    // The mission banner's resting height, screen pixels from the bottom.
    static constexpr float kBannerY = 128.0f;
    // Where it rests: kBannerY above an ad banner along the bottom edge (the HUD lifts
    // it by the banner's height; kBannerY without one).
    float bannerRestY = kBannerY;

    // True while the HUD's pause holds (from Pause until Resume or the level is left;
    // false once the HUD is gone). Whatever else writes the time scale, such as an
    // action camera's slow motion, must leave it at 0 while this is true; the HUD also
    // puts it back to 0 in its LateUpdate while paused.
    static bool IsPaused();
    // True while a panel that is used with the pointer is open (pause, the rewarded
    // offer, level failed, level complete). The desktop look leaves the cursor free
    // then, so the panels' buttons can be clicked.
    static bool HoldsCursor();
    // True once the level of the latest hunting scene has ended for the player: the
    // level-complete routine has shown its panel and reported, or the level-failed
    // offer is up. What ends a run at the level's end waits for this.
    static bool LevelEnded();

    // --- Button actions -------------------------------------------------------
    void Pause();
    void Resume();
    void Home();
    void Restart();
    void Next();
    void ResumeGame();  // continue the failed level by watching a rewarded video
    void NoThanks();    // decline the offer: the level-failed panel
    void Hint();
    void HideHint();

    void Start() override;
    // Desktop: Esc pauses; while paused it closes the settings if they are open, else
    // resumes. Also holds the pause against other writers of the time scale.
    void LateUpdate() override;
    // Leaving during the wait before the level-complete panel still keeps the unlock.
    void OnDestroy() override;
    // The window lost the focus: the hunt pauses (a minimised window is the app's pause).
    void OnApplicationFocus(bool focused) override;

    int32_t zoomSteps() const { return count; }

    // The panels' lines about this visit, e.g. "Kills : 3   Best shot : 231 m" and
    // "Distance score : 4450   Best shot : 231 m".
    std::string VisitLine() const;
    std::string DistanceLine() const;

private:
    void AddListeners(EventManager& hub);
    void ShowBanner();
    void WaveBanner();
    void ZoomStep();
    void ZoomReset();
    void zoom();
    // The unlock, the wave-size reset and the save of a completed level, once.
    void CommitLevelCompleted();
    // Leaving during the wait before the panel: the commit and the "complete" report.
    void FinishLevelCompletedEarly();
    void PlayClick();
    // Home and Restart: the hunt counter, score and rank start again from nothing.
    void StartOver(int scene);
    void LeaveLevel();
    // An earned reward: the level starts again, running, with the hunts kept.
    static void RewardRestart();
    void SetPaused(bool on);
    // The pause without the pause button's interstitial and click.
    void OpenPause();
    // Closes a settings screen open over the pause panel; false when none is open.
    bool CloseSettings();
    static void ReportLevel(int level, std::string_view what);
    static std::string_view ActiveSceneName();

    engine::Routine LevelCompleted();
    engine::Routine WaitShow();
    engine::Routine ShowInterstitial();
    engine::Routine HideMissionPanel();

    int32_t count = 0;  // zoom steps since the zoom was last reset
    bool completionPending_ = false;
    bool levelEnded_ = false;
    static inline engine::Ref<UIEvents> pausedBy_;
    static inline engine::Ref<UIEvents> current_;  // the HUD of the latest hunting scene
    // The hub that already carries the two listeners without owner. They are the same
    // for every visit, and adding them again on each visit would make one earned
    // reward reload the scene once per visit.
    static inline engine::Ref<EventManager> ownerlessOn_;
};
