// FullScreenAdOverlay: what the ad stand-ins put on the screen. One modal page at a
// time (a full-screen test ad with its countdown and close button, or the consent
// form with accept and decline) drawn over everything and holding the player's input
// while it is up; banner strips of their size at their place underneath it.
// The ad network and the mediation network share it, so only one full-screen ad can
// ever be on screen.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/core/Subsystem.h"
#include "engine/math/Math.h"
#include "services/adnetwork/AdTypes.h"

namespace engine {
class Engine;
class InputState;
}  // namespace engine

namespace services {

class FullScreenAdOverlay final : public engine::Subsystem {
public:
    struct AdPage {
        std::string network;  // shown under the title: "ad network", "mediation"
        std::string unitId;
        float countdown = 5.0f;  // seconds of real time
        // Rewarded pages may be closed during the countdown (and then earn nothing);
        // the others offer their close button once the countdown is over.
        bool closableDuringCountdown = false;
        std::function<void()> onCountdownEnd;
        std::function<void()> onClick;  // the ad body was clicked
        std::function<void()> onClose;
    };

    // Creates the input subsystem first if need be: the overlay reads this frame's input.
    explicit FullScreenAdOverlay(engine::Engine& engine);
    ~FullScreenAdOverlay() override;

    // --- Modal pages ---
    bool busy() const { return mode_ != Mode::None; }
    bool showingAd() const { return mode_ == Mode::Ad; }
    bool showingConsent() const { return mode_ == Mode::Consent; }
    // False (and nothing changes) while another page is up.
    bool OpenAd(AdPage page);
    // Takes a page down without calling any of its callbacks (the ad was destroyed).
    void Dismiss();
    // The consent form: the choice is handed to `onChoice` (true = accept) and the form closes.
    bool OpenConsent(std::function<void(bool accepted)> onChoice);
    // Seconds left on the open ad's countdown, 0 when none.
    float countdownLeft() const;

    // Where the buttons are, in GUI pixels (origin top-left): for scripted clicks.
    engine::Rect closeButton() const;
    engine::Rect adBody() const;
    engine::Rect acceptButton() const;
    engine::Rect declineButton() const;
    // The centre of a GUI rectangle in input coordinates (origin bottom-left).
    static engine::Vector2 InputPoint(const engine::Rect& guiRect);

    // Runs without a player: once a countdown is over the overlay clicks its own close
    // button (and accepts a consent form) through the input, as a player would.
    void SetAutoClick(bool on) { autoClick_ = on; }

    // --- Banner strips ---
    // Shows (or moves) the strip of `id`; ids are the caller's.
    void ShowStrip(std::uint64_t id, const AdSize& size, AdPosition position, std::string label);
    void HideStrip(std::uint64_t id);
    bool stripShown(std::uint64_t id) const;
    // The strip's rectangle in GUI pixels, empty when not shown.
    engine::Rect stripRect(std::uint64_t id) const;

    void BeginFrame() override;
    void EndGui() override;

private:
    enum class Mode { None, Ad, Consent };
    struct Strip {
        std::uint64_t id;
        AdSize size;
        AdPosition position;
        std::string label;
    };

    bool Clicked(const engine::Rect& r) const;
    void TrackPointer(const engine::InputState& in);
    void Close();
    void AutoTap(const engine::Rect& r);
    static engine::Rect StripRect(const Strip& s);

    engine::Engine& engine_;
    Mode mode_ = Mode::None;
    AdPage page_;
    std::function<void(bool)> onConsent_;
    double openedAt_ = 0.0;
    bool countdownEnded_ = false;
    bool autoClick_ = false;
    bool autoPressed_ = false;
    std::vector<Strip> strips_;
    // Press and release points of this frame's clicks, GUI pixels.
    struct Release {
        engine::Vector2 pressedAt;
        engine::Vector2 releasedAt;
    };
    bool mouseHeld_ = false;
    engine::Vector2 mousePressedAt_{0.0f};
    std::vector<std::pair<int, engine::Vector2>> touchPresses_;
    std::vector<Release> releases_;
    std::string text_;  // reused for the countdown label
};

}  // namespace services
