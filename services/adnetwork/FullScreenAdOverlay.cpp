/*
 * Puts full-screen ads, a consent form and banner strips on the screen and works them from raw
 * input. BeginFrame pairs presses with releases into clicks and gives them to the form if it is
 * up, otherwise to the ad; EndGui draws strips, then the ad, then the form, so the later cover the
 * earlier. Creatives are made when a page opens or a strip is shown, and drawing just reads them.
 * Callbacks may open or close pages themselves, so the overlay's own state is settled before they
 * run.
 */
#include "services/adnetwork/FullScreenAdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GuiSubsystem.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/RawInputEvent.h"
#include "engine/util/Log.h"
#include "services/adnetwork/AdDrawing.h"

namespace services {
namespace {

using engine::Color;
using engine::DrawCommand2D;
using engine::Rect;
using engine::TextAnchor;
using engine::Vector2;

// The finger the overlay's own clicks use in runs without a player; far from any real one.
constexpr int kAutoFinger = 917;
constexpr float kButtonWidth = 120.0f;
constexpr float kButtonHeight = 48.0f;
constexpr float kMargin = 16.0f;

float W() {
    return static_cast<float>(engine::Screen::width());
}
float H() {
    return static_cast<float>(engine::Screen::height());
}
// Banner sizes are density-independent pixels: 160 dpi is one pixel per unit.
float Dp() {
    // At 320 dpi this gives 2, so a 320 by 50 banner takes 640 by 100 pixels. The floor of 1 keeps
    // a low or zero dpi reading from shrinking it.
    return std::max(1.0f, engine::Screen::dpi() / 160.0f);
}

bool Inside(const Rect& r, const Vector2& p) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

Rect ConsentPanel() {
    // Capped by the screen less its margins: a screen 400 wide gives a panel of 368 starting at x
    // = 16.
    const float w = std::min(W() - 2 * kMargin, 560.0f);
    const float h = std::min(H() - 2 * kMargin, 260.0f);
    return {(W() - w) * 0.5f, (H() - h) * 0.5f, w, h};
}

// The overlay's own pages (the consent form) draw as the ads do.
constexpr auto Add = &AdDrawing::Add;

}  // namespace

FullScreenAdOverlay::FullScreenAdOverlay(engine::Engine& engine) : engine_(engine) {
    engine_.Get<engine::InputSubsystem>();
    strips_.reserve(8);
    releases_.reserve(4);
    touchPresses_.reserve(4);
    text_.reserve(32);
}

FullScreenAdOverlay::~FullScreenAdOverlay() {
    // Find, not Get, so that tearing down does not create an input subsystem.
    if (auto* input = engine_.Find<engine::InputSubsystem>()) input->SetCaptured(false);
    if (adUp_) engine::Time::SetHeld(false);
}

// Derives the time hold and the input capture afresh from adUp_ and consentUp_, so a method that
// changes either flag must call this afterwards. Closing the form over an ad thus keeps the input
// captured.
void FullScreenAdOverlay::UpdateHold() {
    // The consent form is a dialog, not an ad: a phone keeps the app running under it
    // (the splash counts on), it only takes the input.
    engine::Time::SetHeld(adUp_);
    engine_.Get<engine::InputSubsystem>().SetCaptured(busy());
}

bool FullScreenAdOverlay::OpenAd(AdPage page) {
    if (busy()) return false;
    page_ = std::move(page);
    // The counter keeps rising and is wrapped on use: with three creatives the fourth page has
    // index 3 and shows creative 0 again.
    pageCreative_ = nextCreative_++;
    // Made now because pageCreative() is const and only reads the slot.
    Creative(pageCreative_);
    adUp_ = true;
    // Real time, since game time is held while the ad is up and the countdown would not move.
    openedAt_ = engine::Time::realtimeSinceStartup();
    countdownEnded_ = false;
    autoPressed_ = false;
    UpdateHold();
    return true;
}

bool FullScreenAdOverlay::OpenConsent(std::function<void(bool)> onChoice) {
    if (consentUp_) return false;
    onConsent_ = std::move(onChoice);
    consentUp_ = true;
    // The next automatic tap must begin with a press on the form's button, even if one was half
    // done on the ad beneath.
    autoPressed_ = false;
    UpdateHold();
    return true;
}

void FullScreenAdOverlay::Dismiss() {
    if (!adUp_) return;
    adUp_ = false;
    // Drops the page's callbacks too, and whatever they captured. A consent form that is up stays
    // up.
    page_ = {};
    UpdateHold();
}

void FullScreenAdOverlay::DismissConsent() {
    consentUp_ = false;
    onConsent_ = nullptr;
    autoPressed_ = false;
    UpdateHold();
}

void FullScreenAdOverlay::Close() {
    // The callback may open the next page at once; take ours down first.
    auto onClose = std::move(page_.onClose);
    // Dismiss empties page_, which is why the callback was moved out before it.
    Dismiss();
    if (onClose) onClose();
}

// A 5 second countdown opened at 100.0 has 1.5 left at 103.5 and 0 from 105.0 on; it never goes
// negative.
float FullScreenAdOverlay::countdownLeft() const {
    if (!adUp_) return 0.0f;
    const double left = page_.countdown - (engine::Time::realtimeSinceStartup() - openedAt_);
    return left > 0.0 ? static_cast<float>(left) : 0.0f;
}

Rect FullScreenAdOverlay::closeButton() const {
    return {W() - kButtonWidth - kMargin, kMargin, kButtonWidth, kButtonHeight};
}

Rect FullScreenAdOverlay::adBody() const {
    // The creative's call to action: what a player taps to follow the ad.
    return AdDrawing::CallToAction(W(), H());
}

void FullScreenAdOverlay::SetCreatives(std::size_t count,
                                       std::function<AdCreative(std::size_t)> make) {
    make_ = std::move(make);
    // Without a maker the list stays empty whatever the count, so Creative never calls an empty
    // make_. Pointers handed out earlier end here, as the elements are replaced.
    creatives_.assign(make_ ? count : 0, AdCreative{});
    made_.assign(creatives_.size(), false);
    nextCreative_ = pageCreative_ = 0;
}

const AdCreative* FullScreenAdOverlay::Creative(std::size_t i) {
    if (creatives_.empty()) return nullptr;
    // Any index is accepted: with four creatives, strip id 9 uses number 1.
    i %= creatives_.size();
    if (!made_[i]) {
        made_[i] = true;
        creatives_[i] = make_(i);
    }
    return &creatives_[i];
}

const AdCreative* FullScreenAdOverlay::pageCreative() const {
    if (!adUp_ || creatives_.empty()) return nullptr;
    return &creatives_[pageCreative_ % creatives_.size()];
}

Rect FullScreenAdOverlay::acceptButton() const {
    const Rect p = ConsentPanel();
    // Two button-and-margin steps in from the right edge, one for Decline and one for this button:
    // in a panel 560 wide Accept spans 288 to 408 and Decline 424 to 544.
    return {p.x + p.width - 2 * (kButtonWidth + kMargin), p.y + p.height - kButtonHeight - kMargin,
            kButtonWidth, kButtonHeight};
}

Rect FullScreenAdOverlay::declineButton() const {
    const Rect p = ConsentPanel();
    return {p.x + p.width - kButtonWidth - kMargin, p.y + p.height - kButtonHeight - kMargin,
            kButtonWidth, kButtonHeight};
}

Vector2 FullScreenAdOverlay::InputPoint(const Rect& r) {
    // Input y runs upwards: on a screen 800 high, a button at y 16 and 48 high has its centre at
    // 40 from the top, so 760 here.
    return {r.x + r.width * 0.5f, H() - (r.y + r.height * 0.5f)};
}

void FullScreenAdOverlay::ShowStrip(std::uint64_t id, const AdSize& size, AdPosition position,
                                    std::string label) {
    // EndGui picks the creative by the same id but does not make it, so it has to exist by now.
    Creative(static_cast<std::size_t>(id));
    // A known id is updated in place, so an id never has two strips and keeps its place in the
    // drawing order.
    for (Strip& s : strips_) {
        if (s.id != id) continue;
        s.size = size;
        s.position = position;
        s.label = std::move(label);
        return;
    }
    strips_.push_back({id, size, position, std::move(label)});
}

void FullScreenAdOverlay::HideStrip(std::uint64_t id) {
    std::erase_if(strips_, [id](const Strip& s) { return s.id == id; });
}

bool FullScreenAdOverlay::stripShown(std::uint64_t id) const {
    return std::any_of(strips_.begin(), strips_.end(), [id](const Strip& s) { return s.id == id; });
}

Rect FullScreenAdOverlay::stripRect(std::uint64_t id) const {
    for (const Strip& s : strips_)
        if (s.id == id) return StripRect(s);
    return {};
}

Rect FullScreenAdOverlay::StripRect(const Strip& s) {
    // Full-width sizes may carry a width of 0, which is ignored. Others are cut to the screen: 300
    // units at 2 pixels each on a screen 500 wide give 500, not 600.
    const float w = s.size.fullWidth ? W() : std::min(W(), s.size.width * Dp());
    const float h = std::min(H(), s.size.height * Dp());
    const float left = 0.0f, centreX = (W() - w) * 0.5f, right = W() - w;
    const float top = 0.0f, centreY = (H() - h) * 0.5f, bottom = H() - h;
    switch (s.position) {
        case AdPosition::Top:
            return {centreX, top, w, h};
        case AdPosition::Bottom:
            return {centreX, bottom, w, h};
        case AdPosition::TopLeft:
            return {left, top, w, h};
        case AdPosition::TopRight:
            return {right, top, w, h};
        case AdPosition::BottomLeft:
            return {left, bottom, w, h};
        case AdPosition::BottomRight:
            return {right, bottom, w, h};
        case AdPosition::Center:
            return {centreX, centreY, w, h};
    }
    // Reached for a value outside the enumerators; it is treated as Bottom.
    return {centreX, bottom, w, h};
}

float FullScreenAdOverlay::Covered(bool top) const {
    float reach = 0.0f;
    for (const Strip& s : strips_) {
        const bool atTop = s.position == AdPosition::Top || s.position == AdPosition::TopLeft ||
                           s.position == AdPosition::TopRight;
        const bool atBottom = s.position == AdPosition::Bottom ||
                              s.position == AdPosition::BottomLeft ||
                              s.position == AdPosition::BottomRight;
        // The largest height, not the sum, because strips at one edge all start from it: heights
        // of 50 and 100 cover 100. A centred strip counts for neither edge.
        if (top ? atTop : atBottom) reach = std::max(reach, StripRect(s).height);
    }
    return reach;
}

void FullScreenAdOverlay::TrackPointer(const engine::InputState& in) {
    // A click lives for one frame; what was not used by then is forgotten.
    releases_.clear();
    const float h = H();
    // Input points have their origin at the bottom left, the button rectangles at the top left.
    auto gui = [h](const Vector2& p) { return Vector2(p.x, h - p.y); };
    if (in.GetMouseButtonDown(0)) {
        mouseHeld_ = true;
        mousePressedAt_ = gui(in.mousePosition());
    }
    // A release whose press was not seen makes no click. The press is handled first, so both
    // falling in one frame still count.
    if (in.GetMouseButtonUp(0) && mouseHeld_) {
        mouseHeld_ = false;
        releases_.push_back({mousePressedAt_, gui(in.mousePosition())});
    }
    for (const engine::Touch& t : in.touches()) {
        auto it = std::find_if(touchPresses_.begin(), touchPresses_.end(),
                               [&](const auto& p) { return p.first == t.fingerId; });
        if (t.phase == engine::TouchPhase::Began) {
            // A finger id can come back without its end having been seen; the old press point must
            // not pair with the new release.
            if (it != touchPresses_.end()) touchPresses_.erase(it);
            touchPresses_.emplace_back(t.fingerId, gui(t.position));
        } else if (t.phase == engine::TouchPhase::Ended ||
                   t.phase == engine::TouchPhase::Canceled) {
            if (it == touchPresses_.end()) continue;
            // A cancelled touch forgets its press without making a click.
            if (t.phase == engine::TouchPhase::Ended)
                releases_.push_back({it->second, gui(t.position)});
            touchPresses_.erase(it);
        }
    }
}

// Press and release must both lie in the rectangle, so sliding off a button before letting go
// calls the click off.
bool FullScreenAdOverlay::Clicked(const Rect& r) const {
    return std::any_of(releases_.begin(), releases_.end(), [&](const Release& x) {
        return Inside(r, x.pressedAt) && Inside(r, x.releasedAt);
    });
}

void FullScreenAdOverlay::BeginFrame() {
    // Runs after the input subsystem's BeginFrame (it was created first), so the raw
    // state is this frame's.
    const engine::InputState& in = engine_.Get<engine::InputSubsystem>().rawState();
    // Runs with no page up as well, so that touches ending then are removed from touchPresses_.
    TrackPointer(in);
    if (!busy()) return;

    // The form lies over any ad and takes the clicks; the ad's countdown runs on under it.
    // A controller works the overlay too: A accepts the form and B declines it; B
    // closes an ad once it may be closed. A never clicks into an ad.
    const bool padAccept = in.GetPadDown(engine::PadControl::A);
    const bool padBack = in.GetPadDown(engine::PadControl::B);
    if (consentUp_) {
        const bool declined = Clicked(declineButton()) || padBack;
        if (Clicked(acceptButton()) || padAccept || declined) {
            // Decline wins when both answers arrive in the same frame.
            const bool accepted = !declined;
            // Taken out before DismissConsent clears it, and run with the form down, so the
            // callback may open another form.
            auto choice = std::move(onConsent_);
            DismissConsent();
            if (choice) choice(accepted);
            return;
        }
        if (autoClick_) AutoTap(acceptButton());
        // Nothing below runs while the form is up: its clicks do not reach the ad, and a countdown
        // that ran out meanwhile is reported in the first frame after the form has gone.
        return;
    }

    const bool countingDown = countdownLeft() > 0.0f;
    if (!countingDown && !countdownEnded_) {
        // Set before the call, so the end is reported once for each page.
        countdownEnded_ = true;
        if (page_.onCountdownEnd) page_.onCountdownEnd();
        if (!adUp_ || consentUp_) return;  // the callback took the page down or opened the form
    }
    // Tested after the countdown's end has been reported, so a rewarded page closed in the very
    // frame its time runs out still earns.
    if ((Clicked(closeButton()) || padBack) && (!countingDown || page_.closableDuringCountdown)) {
        Close();
        return;
    }
    if (Clicked(adBody()) && page_.onClick) page_.onClick();
    if (autoClick_ && !countingDown) AutoTap(closeButton());
}

void FullScreenAdOverlay::AutoTap(const Rect& r) {
    // A press this frame and its release the next, fed like a real finger's.
    engine::RawInputEvent e;
    e.kind = engine::RawInputEvent::Kind::Touch;
    e.fingerId = kAutoFinger;
    e.x = r.x + r.width * 0.5f;
    e.y = r.y + r.height * 0.5f;
    e.touchPhase = autoPressed_ ? engine::RawTouchPhase::Ended : engine::RawTouchPhase::Began;
    // Alternates press and release, so a tap that had no effect is followed by another.
    autoPressed_ = !autoPressed_;
    engine_.Get<engine::InputSubsystem>().Feed(e);
}

void FullScreenAdOverlay::EndGui() {
    auto* gui = engine_.Find<engine::GuiSubsystem>();
    if (!gui) return;
    engine::DrawList2D& list = gui->mutableDrawList();
    const Color white = Color::White();
    for (const Strip& s : strips_) {
        const AdCreative* c = creatives_.empty() ? nullptr : &creatives_[s.id % creatives_.size()];
        AdDrawing::DrawStrip(list, StripRect(s), c, s.label);
    }
    if (adUp_) {
        const float left = countdownLeft();
        text_.clear();
        if (left > 0.0f) {
            text_ = page_.closableDuringCountdown ? "Reward in " : "Close in ";
            // Rounded up: 4.2 seconds left reads 5 and 0.3 reads 1, so the label never shows 0
            // while the countdown runs.
            text_ += std::to_string(static_cast<int>(std::ceil(left)));
        }
        AdDrawing::Page page;
        page.format = page_.format;
        page.creative = pageCreative();
        page.unitId = page_.unitId;
        page.network = page_.network;
        page.countdown = text_;
        page.rewardLine = page_.rewardLine;
        // The share of the countdown gone by: 2 of 5 seconds left gives 0.6. A page without a
        // countdown counts as fully watched, which also avoids dividing by zero.
        page.watched = page_.countdown > 0.0f ? 1.0f - left / page_.countdown : 1.0f;
        // The same rule BeginFrame applies to the close click; change both together, or the drawn
        // button and its effect disagree.
        page.closable = left <= 0.0f || page_.closableDuringCountdown;
        page.screen = {0, 0, W(), H()};
        page.close = closeButton();
        page.callToAction = adBody();
        AdDrawing::DrawPage(list, page);
    }
    if (consentUp_) {
        // A translucent black sheet over the whole screen dims the game or ad before the panel is
        // drawn on it.
        Add(list, DrawCommand2D::Kind::Box, {0, 0, W(), H()}, {}, white, Color(0, 0, 0, 0.6f), 0,
            TextAnchor::UpperCenter);
        const Rect p = ConsentPanel();
        Add(list, DrawCommand2D::Kind::Box, p, {}, white, Color::Hex(0x263238), 0,
            TextAnchor::UpperCenter);
        Add(list, DrawCommand2D::Kind::Text,
            {p.x + kMargin, p.y + kMargin, p.width - 2 * kMargin, 120},
            "May we and our ad partners use data from this device to show you ads that suit "
            "you? You can play either way.",
            white, Color::Clear(), 18, TextAnchor::UpperLeft);
        Add(list, DrawCommand2D::Kind::Button, acceptButton(), "Accept", white,
            Color::Hex(0x2E7D32), 18, TextAnchor::MiddleCenter);
        Add(list, DrawCommand2D::Kind::Button, declineButton(), "Decline", white,
            Color::Hex(0x5D4037), 18, TextAnchor::MiddleCenter);
    }
}

}  // namespace services
