// MainMenu: the menu scene's controller. Leads the player from the main panel to the
// weapon selection and the level selection, then loads the hunting scene; also keeps
// the selections and flags it shares with the hunting scene for the whole run.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/base/Sprite.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"
#include "game/core/GameData.h"

class MainMenu : public engine::Component {
public:
    // --- Class-wide selections and flags: they live for the run and are never saved ---
    // Weapon chosen on the weapon selection: 0 or 1, the index into the holder's guns.
    static inline int32_t SelectedWeapon = 0;
    // Set by the HUD's next-level action, so the menu opens on the level selection.
    static inline bool isLevelCompleted = false;
    // Level number chosen on the level selection, from 0; the hunting scene plays it.
    static inline int32_t SelectedLevel = 0;
    // Set when a hunting level starts: the menu asks for one interstitial on its next start.
    static inline bool ShowAd = false;
    // False until the first level start of the run, which requests no interstitial.
    static inline bool showad = false;

    // --- Set by the scene builder ---
    engine::Ref<engine::GameObject> MainMenuPanel;
    engine::Ref<engine::UIRect> PlayButton;  // pulses
    engine::Sprite SoundOn;                  // the sound button's image while sound is on
    engine::Sprite SoundOff;
    engine::Ref<engine::Button> SoundButton;
    // The weapon models of the weapon selection; entries 0 and 1 are the two choices.
    std::vector<engine::Ref<engine::GameObject>> Weapon;
    engine::Ref<engine::GameObject> SelectionPanel;
    // One lock icon per level, in level order, each a child of its level's button.
    std::vector<engine::Ref<engine::GameObject>> LoockedStatus;
    engine::Ref<engine::GameObject> LoadingPanel;  // shown by the level buttons' wiring
    std::shared_ptr<GameData> gamedata;
    engine::Ref<engine::GameObject> WeaponSelection;
    // Screens of our own beyond the three: each has its own way back.
    engine::Ref<engine::GameObject> SettingsPanel;
    engine::Ref<engine::GameObject> RecordsPanel;
    // Shown as disabled while their page (kStorePageKey, kDeveloperPageKey) is not set.
    engine::Ref<engine::Button> RateUsButton;
    engine::Ref<engine::Button> MoreGamesButton;

    // Settings keys of the pages RateUs and MoreGames open.
    static constexpr const char* kStorePageKey = "links.storePage";
    static constexpr const char* kDeveloperPageKey = "links.developerPage";
    // Seconds of scaled time between choosing a level and starting its load.
    static constexpr float kLoadDelay = 3.0f;

    void Start() override;
    // Esc steps back one screen, as the screen's own back button would.
    void Update() override;

    // --- Button actions ---
    void Play();
    void ChangeWeapon();
    void SelectWeapon();
    void WeaponSelectionBack();
    void Home();
    void ShowSelectionPanel();
    void BackSelection();
    void SelectLevel(int level);
    void LoadButton();
    void SoundToggle();
    void RateUs();
    void MoreGames();
    void ShowSettings();
    void ShowRecords();
    // What Esc does: closes the settings or the records, or goes from the level
    // selection to the weapon selection and from there to the main panel. False
    // when there is no screen to leave (the main panel, or a level on its way).
    bool StepBack();

    // Level buttons follow the unlock flags: unlocked ones take clicks and hide their lock.
    void SetLockedStatus();
    // Flips the sound switch (not saved: every run starts with sound on).
    void Sound();

    // A page is set under `key` in the run's settings.
    static bool HasPage(std::string_view key);

    // True while model 0 is the one shown.
    bool weapon1Shown() const { return isWeapon1; }
    // The wait after choosing a level is over and the hunting scene is loading.
    bool levelLoading() const { return levelLoading_; }
    // How far the start of the chosen level has come, 0..1: the wait fills the first
    // half, the background load the rest. 0 before a level is chosen.
    float loadProgress() const;

private:
    engine::Routine LoadScene();
    void Click() const;
    void OpenPage(std::string_view key) const;
    static engine::Button* LevelButtonOf(const engine::Ref<engine::GameObject>& lock);

    bool isWeapon1 = false;
    bool levelLoading_ = false;
    double chosenAt_ = -1.0;  // scaled time the level was chosen; < 0 before
    std::shared_ptr<engine::AsyncOperation> load_;
};
