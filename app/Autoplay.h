// Autoplay: the app's side of the marksman. Puts a marksman into every visit of the
// hunting scene when --autoplay is given, tells the loop when --until-level-end is
// met, and adds the bot's figures to the run's report.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "app/AppOptions.h"
#include "engine/core/FramePhases.h"
#include "engine/core/Ref.h"
#include "engine/util/PercentileHistogram.h"

namespace engine {
class Engine;
}
class Marksman;

namespace ridgeline {

class Autoplay {
public:
    explicit Autoplay(const AppOptions& options);

    // Before every frame: a freshly loaded hunting scene gets its marksman.
    void BeforeFrame(engine::Engine& engine);
    // After every frame, with the frame's time; the engine tells where it went.
    void AfterFrame(double frameMs, const engine::Engine& engine);
    // The run was asked to end with the level, and the level-complete panel (after its
    // two seconds) or the level-failed offer is up.
    bool ShouldStop() const;
    // Adds the bot's and the level's figures to the report object.
    void AddToReport(nlohmann::json& report) const;

private:
    const AppOptions& options_;
    engine::Ref<Marksman> marksman_;
    uint64_t shotsSeen_ = 0;
    int shotFramesLeft_ = 0;    // frames of the latest shot still to be timed
    double shotFrameMs_ = 0.0;  // the slowest frame of the latest shot so far

    // Where the time went: the engine's phases with drawing split from the rest of
    // rendering, summed over the shots' slower frames and over every other frame.
    static constexpr std::size_t kParts = engine::FramePhases::kCount + 3;
    using Parts = std::array<double, kParts>;
    static Parts PartsOf(const engine::Engine& engine);
    Parts shotParts_{};      // of the latest shot's slower frame
    Parts shotPartSums_{};   // over finished shots
    Parts otherPartSums_{};  // over frames without a shot
    uint64_t otherFrames_ = 0;
    Parts worstShotParts_{};
    double worstShotMs_ = 0.0;
    engine::PercentileHistogram shotMs_;

    // A kill's frames: the one in which the animal dies (its corpse, the blood, the
    // level's count, the score) and the next; the slower counts, as for a shot.
    uint64_t killsSeen_ = 0;
    int killFramesLeft_ = 0;
    double killFrameMs_ = 0.0;
    engine::PercentileHistogram killMs_;

    // The frames before a shot, which its own frames are set against.
    static constexpr std::size_t kRecentFrames = 30;
    void FinishShot();
    double RecentMedian() const;
    std::array<double, kRecentFrames> recentMs_{};
    std::size_t recentCount_ = 0;
    std::size_t recentNext_ = 0;
    double shotBaselineMs_ = 0.0;                 // the median before the latest shot
    engine::PercentileHistogram shotOverRecent_;  // each shot's frames over that median
};

}  // namespace ridgeline
