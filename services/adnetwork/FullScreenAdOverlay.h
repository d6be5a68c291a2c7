// FullScreenAdOverlay: what the ad stand-ins put on the screen: a full-screen test ad
// with its countdown and close button, the consent form with accept and decline, and
// banner strips of their size at their place. The pages are drawn over everything
// (the GUI's top layer) and hold the player's input while one is up; the consent form
// lies over an ad that is up, and no ad opens while it is. While an ad is up the
// game's time and sound are held (engine::Time::SetHeld), as a phone suspends an app
// under a full-screen ad; whatever pause the game set itself stays when it closes.
// The ad network and the mediation network share it, so only one full-screen ad can
// ever be on screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/core/Subsystem.h"
#include "engine/gui/GUI.h"
#include "engine/math/Math.h"
#include "services/adnetwork/AdCreative.h"
#include "services/adnetwork/AdTypes.h"

namespace engine {
class Engine;
class InputState;
}  // namespace engine

namespace services {

class FullScreenAdOverlay final : public engine::Subsystem {
public:
    struct AdPage {
        AdFormat format = AdFormat::Interstitial;
        std::string network;  // shown under the unit id: "ad network", "mediation"
        std::string unitId;
        std::string rewardLine;  // rewarded: what watching to the end earns
        float countdown = 5.0f;  // seconds of real time
        // Rewarded pages may be closed during the countdown (and then earn nothing);
        // the others offer their close button once the countdown is over.
        bool closableDuringCountdown = false;
        std::function<void()> onCountdownEnd;
        std::function<void()> onClick;  // the ad body was clicked
        std::function<void()> onClose;
    };

    // The GUI depth of everything it draws: the top layer, over every canvas and over
    // the waiting panel the game shows under a full-screen ad.
    static constexpr int kDepth = engine::GUI::kTopDepth - 10;

    // Creates the input subsystem first if need be: the overlay reads this frame's input.
    explicit FullScreenAdOverlay(engine::Engine& engine);
    ~FullScreenAdOverlay() override;

    // --- Creatives ---
    // The in-house creatives the ads show: `count` of them, each made by `make` the
    // first time an ad shows it (a page takes the next one in turn, a strip keeps one
    // by its id). None: plain pages and strips.
    void SetCreatives(std::size_t count, std::function<AdCreative(std::size_t)> make);
    bool hasCreatives() const { return !creatives_.empty(); }
    // The creative of the open page, null when none.
    const AdCreative* pageCreative() const;

    // --- Modal pages ---
    bool busy() const { return adUp_ || consentUp_; }
    bool showingAd() const { return adUp_; }
    bool showingConsent() const { return consentUp_; }
    // False (and nothing changes) while another page is up.
    bool OpenAd(AdPage page);
    // Takes the ad page down without calling any of its callbacks (the ad was destroyed).
    void Dismiss();
    // The consent form: the choice is handed to `onChoice` (true = accept) and the form
    // closes. It opens over an ad that is up (which waits under it); false only while
    // another form is up.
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
    // How far the strips shown along the screen's top (bottom) edge reach into it, GUI
    // pixels (0 when none): the game lays its HUD out in what they leave.
    float coveredTop() const { return Covered(true); }
    float coveredBottom() const { return Covered(false); }

    void BeginFrame() override;
    void EndGui() override;

private:
    struct Strip {
        std::uint64_t id;
        AdSize size;
        AdPosition position;
        std::string label;
    };

    bool Clicked(const engine::Rect& r) const;
    void TrackPointer(const engine::InputState& in);
    void Close();
    void DismissConsent();
    void UpdateHold();
    void AutoTap(const engine::Rect& r);
    static engine::Rect StripRect(const Strip& s);
    float Covered(bool top) const;

    engine::Engine& engine_;
    bool adUp_ = false;
    bool consentUp_ = false;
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
    std::string text_;                          // reused for the countdown label
    const AdCreative* Creative(std::size_t i);  // made on first use; null without any

    std::vector<AdCreative> creatives_;
    std::vector<bool> made_;
    std::function<AdCreative(std::size_t)> make_;
    std::size_t nextCreative_ = 0;
    std::size_t pageCreative_ = 0;
};

}  // namespace services
