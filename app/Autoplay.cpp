#include "app/Autoplay.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderSubsystem.h"
#include "game/bot/Marksman.h"
#include "game/level/UIEvents.h"
#include "game/menu/MainMenu.h"

namespace ridgeline {

Autoplay::Autoplay(const AppOptions& options) : options_(options) {
    Marksman::runStats = {};
}

void Autoplay::BeforeFrame(engine::Engine& engine) {
    if (!options_.autoplay || marksman_) return;
    engine::SceneManager& scenes = engine.scenes();
    if (scenes.activeSceneIndex() != content::SceneIndex::Hunting) return;
    marksman_ = &scenes.activeScene().Create("Marksman").AddComponent<Marksman>();
    if (auto skill = MarksmanSkill::Named(options_.skill))
        marksman_->UseSkill(*skill, options_.seed.value_or(0));
}

Autoplay::Parts Autoplay::PartsOf(const engine::Engine& engine) {
    Parts parts{};
    const engine::FramePhases& phases = engine.lastFramePhases();
    std::copy(phases.ms.begin(), phases.ms.end(), parts.begin());
    if (const auto* render = engine.Find<engine::RenderSubsystem>()) {
        const engine::FrameStats& stats = render->drawnStats();
        parts[engine::FramePhases::kCount + 0] = stats.planMs;
        parts[engine::FramePhases::kCount + 1] = stats.drawMs;
        parts[engine::FramePhases::kCount + 2] = stats.presentMs;
    }
    return parts;
}

void Autoplay::AfterFrame(double frameMs, const engine::Engine& engine) {
    if (!options_.autoplay) return;
    const Parts parts = PartsOf(engine);
    // A shot costs most in the frame the trigger is pulled (the bullet is built) and
    // the next (it predicts its path and first flies): the slower of the two counts.
    bool shotFrame = false;
    if (shotFramesLeft_ > 0) {
        shotFrame = true;
        if (frameMs > shotFrameMs_) {
            shotFrameMs_ = frameMs;
            shotParts_ = parts;
        }
        if (--shotFramesLeft_ == 0) FinishShot();
    }
    const auto shots = static_cast<uint64_t>(Marksman::runStats.shots);
    if (shots != shotsSeen_) {
        shotsSeen_ = shots;
        if (shotFramesLeft_ > 0) FinishShot();
        shotBaselineMs_ = RecentMedian();
        shotFrameMs_ = frameMs;
        shotParts_ = parts;
        shotFramesLeft_ = 1;
        shotFrame = true;
    }
    if (killFramesLeft_ > 0) {
        killFrameMs_ = std::max(killFrameMs_, frameMs);
        if (--killFramesLeft_ == 0) killMs_.Add(killFrameMs_);
    }
    if (const auto kills = static_cast<uint64_t>(Marksman::runStats.kills); kills != killsSeen_) {
        killsSeen_ = kills;
        if (killFramesLeft_ > 0) killMs_.Add(killFrameMs_);
        killFrameMs_ = frameMs;
        killFramesLeft_ = 1;
    }
    if (!shotFrame) {
        recentMs_[recentNext_] = frameMs;
        recentNext_ = (recentNext_ + 1) % recentMs_.size();
        recentCount_ = std::min(recentCount_ + 1, recentMs_.size());
        for (std::size_t k = 0; k < kParts; ++k) otherPartSums_[k] += parts[k];
        ++otherFrames_;
    }
}

void Autoplay::FinishShot() {
    shotMs_.Add(shotFrameMs_);
    if (shotBaselineMs_ > 0.0) shotOverRecent_.Add(shotFrameMs_ / shotBaselineMs_);
    for (std::size_t k = 0; k < kParts; ++k) shotPartSums_[k] += shotParts_[k];
    if (shotFrameMs_ > worstShotMs_) {
        worstShotMs_ = shotFrameMs_;
        worstShotParts_ = shotParts_;
    }
}

double Autoplay::RecentMedian() const {
    if (recentCount_ == 0) return 0.0;
    std::array<double, kRecentFrames> sorted = recentMs_;
    auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(recentCount_ / 2);
    std::nth_element(sorted.begin(), middle,
                     sorted.begin() + static_cast<std::ptrdiff_t>(recentCount_));
    return *middle;
}

bool Autoplay::ShouldStop() const {
    // Not at the moment of completion: the HUD's routine unlocks, saves and reports
    // "complete" two seconds later, and a run ended before would lose the report.
    return options_.untilLevelEnd && UIEvents::LevelEnded();
}

void Autoplay::AddToReport(nlohmann::json& report) const {
    const Marksman::Stats& s = Marksman::runStats;
    report["level"] = MainMenu::SelectedLevel;
    report["weapon"] = MainMenu::SelectedWeapon;
    report["seed"] = options_.seed ? nlohmann::json(*options_.seed) : nlohmann::json(nullptr);
    report["autoplay"] = options_.autoplay;
    report["shots"] = s.shots;
    report["hits"] = {{"body", s.hitsBody}, {"head", s.hitsHead}};
    report["kills"] = s.kills;
    report["wavesCleared"] = s.wavesCleared;
    report["levelCompleted"] = s.levelCompleted > 0;
    report["gameOvers"] = s.gameOvers;
    report["skill"] = options_.skill.empty() ? MarksmanSkill::Expert().name : options_.skill;
    report["completedAfterSeconds"] = s.completedAfterSeconds;
    report["score"] = s.score;
    nlohmann::json animals = nlohmann::json::array();
    for (const Marksman::AnimalStats& a : s.animals)
        animals.push_back(
            {{"kind", a.kind}, {"hits", a.hits}, {"headHits", a.headHits}, {"kills", a.kills}});
    report["animals"] = std::move(animals);
    // The shot's hitch: its frames' p99 over the median of all frames of the run, one
    // ratio from one run, so the machine's load cancels out (aim: at most 1.3).
    const double median =
        report.contains("frameTimeMs") ? report["frameTimeMs"].value("p50", 0.0) : 0.0;
    const double shotP99 = shotMs_.At(0.99);
    report["shotFrameTimeMs"] = {
        {"p99", shotP99},
        {"count", shotMs_.Count()},
        {"p99OverMedian", median > 0.0 && shotMs_.Count() > 0 ? nlohmann::json(shotP99 / median)
                                                              : nlohmann::json(nullptr)},
        // The same for each shot against the median of the half
        // second before it: the run's median mixes in the
        // start-up and every change of graphics quality.
        {"p99OverRecentMedian", shotOverRecent_.Count() > 0
                                    ? nlohmann::json(shotOverRecent_.At(0.99))
                                    : nlohmann::json(nullptr)}};
    const double killP99 = killMs_.At(0.99);
    report["killFrameTimeMs"] = {{"p99", killP99},
                                 {"count", killMs_.Count()},
                                 {"p99OverMedian", median > 0.0 && killMs_.Count() > 0
                                                       ? nlohmann::json(killP99 / median)
                                                       : nlohmann::json(nullptr)}};
    // Where a shot frame's time goes against a frame without a shot: the mean of each
    // phase over the shots' slower frames, over the other frames, and the phases of the
    // slowest shot frame ("render" is planning, drawing and the hand-over together).
    static constexpr const char* kRenderParts[] = {"render.plan", "render.draw", "render.present"};
    const auto name = [](std::size_t k) {
        return k < engine::FramePhases::kCount
                   ? engine::FramePhases::Name(static_cast<engine::FramePhase>(k))
                   : kRenderParts[k - engine::FramePhases::kCount];
    };
    const auto shotCount = static_cast<double>(shotMs_.Count());
    nlohmann::json shot, other, worst;
    for (std::size_t k = 0; k < kParts; ++k) {
        shot[name(k)] = shotCount > 0 ? shotPartSums_[k] / shotCount : 0.0;
        other[name(k)] =
            otherFrames_ > 0 ? otherPartSums_[k] / static_cast<double>(otherFrames_) : 0.0;
        worst[name(k)] = worstShotParts_[k];
    }
    report["shotFrameTimeMs"]["phasesMs"] = {{"shotMean", std::move(shot)},
                                             {"otherMean", std::move(other)},
                                             {"slowestShot", std::move(worst)}};
}

}  // namespace ridgeline
