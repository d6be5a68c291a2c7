/*
 * Simulates an ad mediation SDK: start-up, loads, full-screen shows and a banner strip, with
 * outcomes taken from the configuration. Init has to succeed before anything loads; loads asked
 * for while it is starting are held and replayed, and those made before it fail. Each ad lives in
 * a slot that Request fills and Present spends. Results travel through a timed queue that
 * BeginFrame drains, so events fire from there and not inside the call that caused them. A
 * generation number on each slot discards answers that a newer request or a destroyed banner has
 * made stale.
 */
#include "services/mediation/MediationNetwork.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/util/Config.h"
#include "engine/util/Log.h"
#include "services/adnetwork/FullScreenAdOverlay.h"
#include "services/analytics/AnalyticsParameter.h"
#include "services/analytics/GameplayAnalytics.h"

namespace services {
namespace {

constexpr int kNotInitialised = 510;
// Serves both a load that found no ad and a show for which no ad was ready.
constexpr int kNoFill = 509;
constexpr int kShowFailed = 520;

MediationError NotStarted(std::string_view what) {
    return {kNotInitialised,
            "The mediation SDK is not initialised; " + std::string(what) + " needs Init first."};
}

}  // namespace

MediationNetwork::MediationNetwork(engine::Engine& engine)
    : engine_(engine), overlay_(engine.Get<FullScreenAdOverlay>()) {
    // Read once here, while unit settings and delays are looked up at each use.
    manual_ = engine_.config().GetBool("mediation.manual", false);
    pending_.reserve(8);
}

MediationNetwork::~MediationNetwork() = default;

double MediationNetwork::Now() const {
    // Real time: an answer does not wait for a paused game (the SDK itself may pause it).
    return engine::Time::realtimeSinceStartup();
}

// With Now() at 12.5, a delay of 0.3 is stamped 12.8 and a delay of 0 is stamped 12.5; even the
// second goes through the queue and does not run inside Post.
void MediationNetwork::Post(double delaySeconds, std::function<void()> fn) {
    queue_.Post(Now() + delaySeconds, std::move(fn));
}

void MediationNetwork::BeginFrame() {
    queue_.Run(Now());
}

// --- Start-up ---

bool MediationNetwork::IsValidAppKey(std::string_view appKey) {
    // Exactly eight characters, digits or a to f: "12ab34cd" passes, "12AB34CD" fails on its
    // capitals. The cast keeps isdigit defined for bytes that are negative as plain char.
    return appKey.size() == 8 && std::all_of(appKey.begin(), appKey.end(), [](char c) {
               return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
           });
}

void MediationNetwork::ValidateIntegration() {
    const nlohmann::json* units = engine_.config().Find("mediation.units");
    engine::Log::Debug(
        "Mediation integration: SDK {}, consent {}, {} configured units, manual mode {}",
        initialized_ ? "started" : "not started",
        consentSet_ ? (consent_ ? "given" : "refused") : "not set",
        units && units->is_object() ? units->size() : 0, manual_ ? "on" : "off");
}

void MediationNetwork::SetConsent(bool consent) {
    consent_ = consent;
    consentSet_ = true;
}

void MediationNetwork::Init(std::string_view appKey) {
    ++initCalls_;
    if (initialized_ || initializing_) {
        engine::Log::Warn("Mediation: Init called again; the SDK starts once per run");
        return;
    }
    if (!IsValidAppKey(appKey)) {
        // The key itself is not written out: only whether one was given.
        engine::Log::Error("Mediation: the app key ({} characters) is not 8 lower-case hex "
                           "characters; set mediation.appKey. The SDK stays unstarted",
                           appKey.size());
        return;
    }
    // Set only after the key passes, so a call with a bad key can be followed by another with a
    // valid one.
    initializing_ = true;
    Post(engine_.config().GetDouble("mediation.startDelay", 0.3), [this] {
        // The flags change before anything else because LoadRewarded and the replayed calls test
        // initialized_; with it still false the first would do nothing and the rest would report
        // failures.
        initializing_ = false;
        initialized_ = true;
        engine::Log::Debug("Mediation: SDK started");
        LoadRewarded();
        auto waiting = std::move(afterStart_);
        afterStart_.clear();
        for (auto& fn : waiting) fn();
    });
}

// Returns true when the caller may go on now. False covers two cases, queued during start-up or
// discarded because Init has not succeeded, so callers test initializing_ to decide whether to
// report a failure.
bool MediationNetwork::StartedOrQueued(std::function<void()> fn) {
    if (initialized_) return true;
    // As the SDK does: what is asked for while it starts is done once it has.
    if (initializing_) afterStart_.push_back(std::move(fn));
    return false;
}

void MediationNetwork::OnApplicationPause(bool paused) {
    appPaused_ = paused;
}

std::string MediationNetwork::PluginVersion() const {
    return engine_.config().GetString("mediation.pluginVersion", "1.0.0");
}

// Counts what reached Request, so calls turned away before it are left out. A kind never requested
// gives 0 without adding an entry.
int MediationNetwork::loadsRequested(std::string_view kind) const {
    auto it = loadsRequested_.find(kind);
    return it == loadsRequested_.end() ? 0 : it->second;
}

// --- Loads ---

void MediationNetwork::Request(Slot& slot, std::string kind,
                               std::function<void(bool filled)> answered) {
    slot.loading = true;
    slot.ready = false;
    // Each request takes a new number. If one with generation 3 is still under way when the next
    // makes it 4, the first answer finds 3 against 4 and is dropped.
    const std::uint64_t generation = ++slot.generation;
    ++loadsRequested_[kind];
    // The slot is captured by reference, so it must stay at the same address until the answer has
    // run; demandOnly_ therefore has to keep its elements in place when it grows.
    auto answer = [this, &slot, generation, answered = std::move(answered)](bool filled) {
        if (slot.generation != generation) return;  // replaced or destroyed meanwhile
        slot.loading = false;
        const MediationUnit u = MediationUnit::For(engine_.config(), slot.adUnit);
        if (filled) {
            slot.ready = true;
            slot.info = {slot.adUnit, u.adNetwork,
                         slot.instanceId.empty() ? u.instanceName : slot.instanceId, u.revenue};
        }
        answered(filled);
    };
    if (manual_) {
        // The answer waits for ResolveLoad, and even then goes through the queue, so manual and
        // automatic loads report from the same place.
        pending_.push_back({std::move(kind), slot.instanceId, [this, answer](bool filled) {
                                Post(0.0, [answer, filled] { answer(filled); });
                            }});
        return;
    }
    const MediationUnit u = MediationUnit::For(engine_.config(), slot.adUnit);
    // With fill 0.25 a draw of 0.1 fills and 0.6 does not; 1 or more and 0 or less are settled
    // without drawing a number. The outcome is fixed here, before the delay.
    const bool filled =
        u.fill >= 1.0 ||
        (u.fill > 0.0 && std::uniform_real_distribution<double>(0.0, 1.0)(random_) < u.fill);
    Post(u.loadDelay, [answer, filled] { answer(filled); });
}

bool MediationNetwork::ResolveLoad(std::string_view kind, bool filled) {
    // Requests are answered oldest first within a kind. One whose slot has moved on still counts
    // as found: the result is true though its answer is dropped later.
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if (it->kind != kind) continue;
        // Moved out before the erase, which destroys the entry and invalidates the iterator.
        auto resolve = std::move(it->resolve);
        pending_.erase(it);
        resolve(filled);
        return true;
    }
    return false;
}

// --- Full-screen ads ---

void MediationNetwork::Present(Slot& slot, std::string_view network, Page page) {
    // Shows the ad held by the slot or reports why not. Callers check slot.ready first;
    // page.opened, page.failed and page.closed must be set, while earned and clicked may be empty.
    const MediationUnit u = MediationUnit::For(engine_.config(), slot.adUnit);
    if (u.showFails) {
        // A simulated failure uses up the ad, whereas a busy overlay further down leaves it ready
        // for another try.
        slot.ready = false;
        Post(0.0, [failed = std::move(page.failed)] {
            failed({kShowFailed, "The ad could not be shown (simulated failure)."});
        });
        return;
    }
    FullScreenAdOverlay::AdPage ad;
    ad.network = std::string(network);
    ad.unitId = slot.info.instanceName;
    ad.countdown = static_cast<float>(engine_.config().GetDouble(
        slot.rewarded ? "mediation.rewardedCountdown" : "mediation.countdown",
        slot.rewarded ? 10.0 : 5.0));
    ad.closableDuringCountdown = slot.rewarded;
    ad.format = slot.rewarded ? AdFormat::Rewarded : AdFormat::Interstitial;
    if (slot.rewarded) ad.rewardLine = "Watch to the end to earn your reward";
    if (page.earned) ad.onCountdownEnd = [this, earned = page.earned] { Post(0.0, earned); };
    if (page.clicked) ad.onClick = [this, clicked = page.clicked] { Post(0.0, clicked); };
    ad.onClose = [this, closed = page.closed] { Post(0.0, closed); };
    if (!overlay_.OpenAd(std::move(ad))) {
        Post(0.0, [failed = std::move(page.failed)] {
            failed({kShowFailed, "Another full-screen ad is on screen."});
        });
        return;
    }
    slot.ready = false;
    Post(0.0, std::move(page.opened));
    // The info is copied because a reload may overwrite slot.info before this runs.
    Post(0.0, [this, info = slot.info] { Impression(info); });
}

void MediationNetwork::Impression(const MediationAdInfo& info) {
    OnImpressionDataReady.Invoke(&info);
    // The game analytics service takes the impressions straight from the SDK (it keeps
    // them only once the game has subscribed it).
    GameplayAnalytics* analytics = GameplayAnalytics::Instance();
    if (!analytics) return;
    const AnalyticsParameter fields[] = {{"ad_unit", info.adUnit},
                                         {"ad_network", info.adNetwork},
                                         {"instance_name", info.instanceName},
                                         info.revenue ? AnalyticsParameter{"revenue", *info.revenue}
                                                      : AnalyticsParameter{"revenue", nullptr}};
    analytics->OnMediationImpression(fields);
}

void MediationNetwork::LoadInterstitial() {
    if (!StartedOrQueued([this] { LoadInterstitial(); })) {
        // During start-up the call has been queued and will run later, so a failure is reported
        // only when Init is not under way.
        if (!initializing_)
            Post(0.0, [this, e = NotStarted("an interstitial load")] {
                OnInterstitialLoadFailed.Invoke(e);
            });
        return;
    }
    if (interstitial_.loading || interstitial_.ready) return;  // one at a time, as the SDK
    Request(interstitial_, "interstitial", [this](bool filled) {
        if (filled) {
            OnInterstitialReady.Invoke(interstitial_.info);
            return;
        }
        const MediationUnit u = MediationUnit::For(engine_.config(), "interstitial");
        OnInterstitialLoadFailed.Invoke({kNoFill, u.error});
    });
}

void MediationNetwork::ShowInterstitial(std::string_view) {
    if (!interstitial_.ready) {
        Post(0.0, [this] {
            OnInterstitialShowFailed.Invoke({kNoFill, "No interstitial is ready; load one first."},
                                            MediationAdInfo{});
        });
        return;
    }
    // Copied so the later events still describe this ad after the slot has been loaded again.
    const MediationAdInfo info = interstitial_.info;
    Page page;
    page.opened = [this, info] {
        OnInterstitialOpened.Invoke(info);
        OnInterstitialShowSucceeded.Invoke(info);
    };
    page.failed = [this, info](const MediationError& e) {
        OnInterstitialShowFailed.Invoke(e, info);
    };
    page.clicked = [this, info] { OnInterstitialClicked.Invoke(info); };
    page.closed = [this, info] { OnInterstitialClosed.Invoke(info); };
    Present(interstitial_, "mediation", std::move(page));
}

void MediationNetwork::LoadRewarded() {
    // Called from start-up, after a show ends or fails, and by the retry timer, so calls can
    // overlap; this guard keeps them to one request.
    if (!initialized_ || rewarded_.loading || rewarded_.ready) return;
    Request(rewarded_, "rewarded_video", [this](bool filled) {
        if (filled) {
            OnRewardedVideoAvailable.Invoke(rewarded_.info);
            return;
        }
        OnRewardedVideoUnavailable.Invoke();
        // The SDK keeps trying on its own; the game never asks it to load.
        Post(engine_.config().GetDouble("mediation.rewardedRetry", 10.0),
             [this] { LoadRewarded(); });
    });
}

void MediationNetwork::ShowRewardedVideo(std::string_view placement) {
    // An empty placement gets the default name; the reward is one unit of "Reward" whatever the
    // placement.
    const MediationPlacement where{
        placement.empty() ? "DefaultRewardedVideo" : std::string(placement), "Reward", 1};
    if (!rewarded_.ready) {
        Post(0.0, [this] {
            OnRewardedVideoShowFailed.Invoke({kNoFill, "No rewarded video is available."},
                                             MediationAdInfo{});
        });
        return;
    }
    const MediationAdInfo info = rewarded_.info;
    Page page;
    page.opened = [this, info] {
        OnRewardedVideoOpened.Invoke(info);
        OnRewardedVideoUnavailable.Invoke();  // the one it held is spent
    };
    page.failed = [this, info](const MediationError& e) {
        OnRewardedVideoShowFailed.Invoke(e, info);
        // Loads again only if the ad was spent: after a simulated failure ready is false, but when
        // the overlay was busy it is still true and this returns at once.
        LoadRewarded();
    };
    page.earned = [this, where, info] { OnRewardedVideoRewarded.Invoke(where, info); };
    page.clicked = [this, where, info] { OnRewardedVideoClicked.Invoke(where, info); };
    page.closed = [this, info] {
        OnRewardedVideoClosed.Invoke(info);
        LoadRewarded();
    };
    Present(rewarded_, "mediation", std::move(page));
}

// --- Demand-only ---

MediationNetwork::Slot& MediationNetwork::DemandOnly(std::string_view instanceId, bool rewarded) {
    // The id and the rewarded flag together form the key, so one id can own two slots. A missing
    // slot is created on the spot.
    for (Slot& s : demandOnly_)
        if (s.rewarded == rewarded && s.instanceId == instanceId) return s;
    return demandOnly_.emplace_back(rewarded ? "rewarded_video" : "interstitial",
                                    std::string(instanceId), rewarded);
}

const MediationNetwork::Slot* MediationNetwork::FindDemandOnly(std::string_view instanceId,
                                                               bool rewarded) const {
    // The lookup without creation: asking about an unknown id leaves the list unchanged.
    for (const Slot& s : demandOnly_)
        if (s.rewarded == rewarded && s.instanceId == instanceId) return &s;
    return nullptr;
}

void MediationNetwork::LoadDemandOnly(std::string_view instanceId, bool rewarded) {
    using Kind = MediationDemandOnlyResult::Kind;
    const std::string id(instanceId);
    if (!StartedOrQueued([this, id, rewarded] { LoadDemandOnly(id, rewarded); })) {
        if (!initializing_)
            Post(0.0, [this, id, rewarded] {
                OnDemandOnly.Invoke(
                    {Kind::LoadFailed, rewarded, id, NotStarted("a demand-only load")});
            });
        return;
    }
    Slot& slot = DemandOnly(instanceId, rewarded);
    if (slot.loading || slot.ready) return;
    // All demand-only loads share this kind, so ResolveLoad answers them in request order,
    // whatever their id or format.
    Request(slot, "demand_only", [this, id, rewarded](bool filled) {
        const MediationUnit u =
            MediationUnit::For(engine_.config(), rewarded ? "rewarded_video" : "interstitial");
        OnDemandOnly.Invoke({filled ? Kind::Loaded : Kind::LoadFailed, rewarded, id,
                             filled ? MediationError{} : MediationError{kNoFill, u.error}});
    });
}

void MediationNetwork::ShowDemandOnly(std::string_view instanceId, bool rewarded) {
    using Kind = MediationDemandOnlyResult::Kind;
    const std::string id(instanceId);
    auto report = [this, id, rewarded](Kind kind, MediationError e = {}) {
        return [this, id, rewarded, kind, e] { OnDemandOnly.Invoke({kind, rewarded, id, e}); };
    };
    const Slot* found = FindDemandOnly(instanceId, rewarded);
    if (!found || !found->ready) {
        Post(0.0, report(Kind::ShowFailed, {kNoFill, "No ad is ready for instance " + id + "."}));
        return;
    }
    Page page;
    page.opened = report(Kind::Opened);
    page.failed = [report](const MediationError& e) { report(Kind::ShowFailed, e)(); };
    if (rewarded) page.earned = report(Kind::Rewarded);
    page.closed = report(Kind::Closed);
    Present(DemandOnly(instanceId, rewarded), "mediation (demand-only)", std::move(page));
}

void MediationNetwork::LoadDemandOnlyInterstitial(std::string_view instanceId) {
    LoadDemandOnly(instanceId, false);
}
bool MediationNetwork::IsDemandOnlyInterstitialReady(std::string_view instanceId) const {
    const Slot* s = FindDemandOnly(instanceId, false);
    return s && s->ready;
}
void MediationNetwork::ShowDemandOnlyInterstitial(std::string_view instanceId) {
    ShowDemandOnly(instanceId, false);
}
void MediationNetwork::LoadDemandOnlyRewardedVideo(std::string_view instanceId) {
    LoadDemandOnly(instanceId, true);
}
bool MediationNetwork::IsDemandOnlyRewardedVideoAvailable(std::string_view instanceId) const {
    const Slot* s = FindDemandOnly(instanceId, true);
    return s && s->ready;
}
void MediationNetwork::ShowDemandOnlyRewardedVideo(std::string_view instanceId) {
    ShowDemandOnly(instanceId, true);
}

// --- Banner ---

void MediationNetwork::LoadBanner(const MediationBannerSize& size,
                                  MediationBannerPosition position) {
    // Unlike the other formats, a banner load goes ahead even when one is loading or ready: the
    // new request raises the generation and so replaces it.
    if (!StartedOrQueued([this, size, position] { LoadBanner(size, position); })) {
        if (!initializing_)
            Post(0.0, [this, e = NotStarted("a banner load")] {
                OnBannerLoadFailed.Invoke(e);
                OnLegacyBannerLoadFailed.Invoke(e);
            });
        return;
    }
    bannerSize_ = size;
    bannerPosition_ = position;
    Request(banner_, "banner", [this](bool filled) {
        if (!filled) {
            const MediationError e{kNoFill, MediationUnit::For(engine_.config(), "banner").error};
            UpdateBannerStrip();
            OnBannerLoadFailed.Invoke(e);
            OnLegacyBannerLoadFailed.Invoke(e);
            return;
        }
        // A newly filled banner may count an impression of its own; hiding and showing the same
        // one does not reset this.
        bannerImpressionDone_ = false;
        UpdateBannerStrip();
        OnBannerLoaded.Invoke(banner_.info);
        OnLegacyBannerLoaded.Invoke();
    });
    UpdateBannerStrip();  // a replaced banner leaves the screen while the new one loads
}

void MediationNetwork::DisplayBanner() {
    bannerHidden_ = false;
    UpdateBannerStrip();
}

void MediationNetwork::HideBanner() {
    // Only the flag changes: the loaded ad is kept and a load under way goes on, so DisplayBanner
    // can bring it back.
    bannerHidden_ = true;
    UpdateBannerStrip();
}

void MediationNetwork::DestroyBanner() {
    ++banner_.generation;  // an answer still under way is dropped
    banner_.loading = false;
    banner_.ready = false;
    UpdateBannerStrip();
}

void MediationNetwork::UpdateBannerStrip() {
    // The strip is shown and hidden only here, so each change of banner state has to end with this
    // call.
    if (!bannerVisible()) {
        overlay_.HideStrip(kStripId);
        return;
    }
    const AdSize size{bannerSize_.adaptive ? 0 : bannerSize_.width, bannerSize_.height,
                      bannerSize_.adaptive};
    overlay_.ShowStrip(kStripId, size,
                       bannerPosition_ == MediationBannerPosition::Top ? AdPosition::Top
                                                                       : AdPosition::Bottom,
                       "mediation " + banner_.info.instanceName);
    if (bannerImpressionDone_ || bannerImpressionDue_) return;
    // A loaded banner records its impression once it has been on screen for a frame: one
    // hidden in the frame it loaded was never seen.
    bannerImpressionDue_ = true;
    Post(0.0, [this, generation = banner_.generation] {
        // Cleared before the checks, so if the banner was hidden in the meantime a later
        // UpdateBannerStrip can post the impression again.
        bannerImpressionDue_ = false;
        if (generation != banner_.generation || !bannerVisible() || bannerImpressionDone_) return;
        bannerImpressionDone_ = true;
        Impression(banner_.info);
    });
}

void MediationNetwork::ClickBanner() {
    if (!bannerVisible()) return;
    // The info is taken at the click, so the events name the clicked banner even if it is replaced
    // before they run.
    Post(0.0, [this, info = banner_.info] {
        OnBannerClicked.Invoke(info);
        OnLegacyBannerClicked.Invoke();
        OnBannerScreenPresented.Invoke(info);
        OnLegacyBannerScreenPresented.Invoke();
        OnBannerLeftApplication.Invoke(info);
        OnLegacyBannerLeftApplication.Invoke();
    });
}

void MediationNetwork::DismissBannerScreen() {
    // No visibility check here, so the dismissal is reported even if the banner has been hidden or
    // destroyed since the click.
    Post(0.0, [this, info = banner_.info] {
        OnBannerScreenDismissed.Invoke(info);
        OnLegacyBannerScreenDismissed.Invoke();
    });
}

}  // namespace services
