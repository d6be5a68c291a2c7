/*
 * Fills its labels from HunterRecords each time it is enabled and loads the saved film of the
 * longest kill. The film is held until the watch button hands it to ReplayViewer with a callback
 * that loads the Menu scene, where MainMenu::Start opens this screen again through the static
 * reopen flag.
 */
#include "game/menu/RecordsScreen.h"

#include <cmath>
#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/util/Log.h"
#include "game/core/AudioManager.h"
#include "game/level/ReplayViewer.h"
#include "game/level/ShotReplayFile.h"

namespace {
void Set(const engine::Ref<engine::Text>& label, std::string text) {
    if (label) label->text = std::move(text);
}
}  // namespace

void RecordsScreen::Awake() {
    if (!back) return;
    back->onClick.AddListener(this, [this] {
        if (AudioManager::instance)
            AudioManager::instance->PlaySingleSFX(AudioManager::instance->Click, 1.0f);
        gameObject().SetActive(false);
    });
    if (watchAgain)
        watchAgain->onClick.AddListener(this, [this] {
            if (!longestFilm_) return;
            // Static, so it outlasts this screen's scene; raised before Watch so that it is set
            // whenever the callback loads the menu.
            reopen = true;
            ReplayViewer::Watch(longestFilm_,
                                [] { engine::Engine::Current().scenes().LoadScene("Menu"); });
        });
}

void RecordsScreen::OnEnable() {
    if (watchAgain) {
        // Read now, so that a kill saved since the last look is the one shown.
        std::error_code ec;
        const auto path = ShotReplayFile::In(engine::Engine::Current().platform().DataFolder());
        // Dropped first, so a missing or unreadable file leaves it null and the button disabled
        // instead of offering an old film.
        longestFilm_.reset();
        if (std::filesystem::exists(path, ec)) {
            if (auto film = ShotReplayFile::Load(path))
                longestFilm_ = std::make_shared<const ShotReplay>(std::move(*film));
            else
                engine::Log::Warn("RecordsScreen: {}", film.error());
        }
        watchAgain->interactable = longestFilm_ != nullptr;
    }
    if (!records) return;
    const HunterRecords& r = *records;
    Set(shots, fmt::format("{}", r.Shots));
    Set(accuracy, fmt::format("{:.0f}%  ({} hits)", r.AccuracyPercent(), r.Hits));
    Set(headShots, fmt::format("{}", r.HeadShots));
    // A distance of infinity or NaN shows as "-", like no kill at all; 387.6 with kind Lion gives
    // "388 m  Lion".
    const bool killed = r.TotalKills() > 0 && std::isfinite(r.LongestKill);
    std::string longest = killed ? fmt::format("{:.0f} m", r.LongestKill) : "-";
    if (killed && !r.LongestKillKind.empty()) longest += "  " + r.LongestKillKind;
    Set(longestKill, std::move(longest));
    Set(totalKills, fmt::format("{}", r.TotalKills()));
    for (const KindRow& row : kinds) {
        const int n = r.KillsOf(row.kind);
        Set(row.count, fmt::format("{}", n));
        if (row.icon) row.icon->color.a = n > 0 ? 1.0f : 0.35f;
    }
}
