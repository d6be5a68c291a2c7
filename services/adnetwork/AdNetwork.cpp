/*
 * Turns ad requests into delayed answers. Full-screen loads go through one shared routine that
 * notes the request, looks up the unit's behaviour and builds a closure holding the answer; banner
 * loads take a parallel path that answers the view itself. In manual mode the closure waits in a
 * pending list until it is resolved by unit id, otherwise a fill draw decides and the closure is
 * queued with the unit's delay. BeginFrame has to run for queued answers to arrive.
 */
#include "services/adnetwork/AdNetwork.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/util/Log.h"
#include "services/adnetwork/BannerView.h"
#include "services/adnetwork/FullScreenAd.h"
#include "services/adnetwork/FullScreenAdOverlay.h"

namespace services {
namespace {
constexpr size_t kRequestsKept = 64;

const char* KindName(AdFormat f) {
    switch (f) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::AppOpen:
            return "app-open";
    }
    return "ad";
}
}  // namespace

AdNetwork::AdNetwork(engine::Engine& engine)
    : engine_(engine), overlay_(engine.Get<FullScreenAdOverlay>()) {
    const engine::Config& config = engine_.config();
    manual_ = config.GetBool("adNetwork.manual", false);
    overlay_.SetAutoClick(config.GetBool("adNetwork.autoClick", false));
    pending_.reserve(8);
    requests_.reserve(kRequestsKept);
}

AdNetwork::~AdNetwork() {
    // Expires the tokens handed out by aliveToken() before the members are torn down.
    alive_.reset();
}

double AdNetwork::Now() const {
    // Real time: an ad's answer does not wait for a paused game.
    return engine::Time::realtimeSinceStartup();
}

void AdNetwork::Post(double delaySeconds, std::function<void()> fn) {
    // The queue works with absolute times: a start at 12.0 s with the default 0.3 s delay is due
    // at 12.3 s.
    queue_.Post(Now() + delaySeconds, std::move(fn));
}

void AdNetwork::BeginFrame() {
    queue_.Run(Now());
}

float AdNetwork::countdown() const {
    return engine_.config().GetFloat("adNetwork.countdown", 5.0f);
}

float AdNetwork::rewardedCountdown() const {
    return engine_.config().GetFloat("adNetwork.rewardedCountdown", 10.0f);
}

void AdNetwork::Initialize(std::function<void()> onComplete) {
    if (initialized_) {
        if (onComplete) Post(0.0, std::move(onComplete));
        return;
    }
    // A call made during start-up only joins the waiters, so one timer serves them together.
    if (onComplete) startWaiters_.push_back(std::move(onComplete));
    if (initializing_) return;
    initializing_ = true;
    Post(engine_.config().GetDouble("adNetwork.startDelay", 0.3), [this] {
        initialized_ = true;
        initializing_ = false;
        // The list is moved out first, so a waiter that calls back into the network cannot disturb
        // the loop.
        auto waiters = std::move(startWaiters_);
        startWaiters_.clear();
        for (auto& w : waiters) w();
    });
}

void AdNetwork::Record(std::string_view unitId, const AdRequest& request) {
    // Drops the oldest record at the limit: the 65th request pushes out the first, and the size
    // stays 64.
    if (requests_.size() == kRequestsKept) requests_.erase(requests_.begin());
    requests_.push_back({std::string(unitId), request});
}

bool AdNetwork::Fills(const UnitBehaviour& b) {
    // Certain outcomes return without a draw and leave the random sequence untouched. With a fill
    // of 0.25, a draw of 0.2 fills and 0.7 does not.
    if (b.fill >= 1.0) return true;
    if (b.fill <= 0.0) return false;
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < b.fill;
}

void AdNetwork::Load(AdFormat format, std::string_view unitId, const AdRequest& request,
                     LoadCallback done) {
    Record(unitId, request);
    // Without a callback the request is still recorded, but nothing is drawn, queued or left
    // pending.
    if (!done) return;
    if (!initialized_)
        engine::Log::Warn("Ad network: a {} load of \"{}\" before the SDK started; start it first",
                          KindName(format), unitId);
    const UnitBehaviour b = UnitBehaviour::For(engine_.config(), unitId);
    auto answer = [this, format, unit = std::string(unitId), b,
                   done = std::move(done)](bool filled) {
        // Tested first, so it wins over a fill and over an empty unit id: the caller gets neither
        // ad nor error.
        if (b.emptyAnswer) {
            done(nullptr, std::nullopt);
        } else if (!filled || unit.empty()) {
            done(nullptr, AdError{3, unit.empty() ? "The ad unit id is empty." : b.error});
        } else {
            // The serial is taken when the ad is delivered, so failed loads use none; banner views
            // share the counter.
            done(std::make_shared<FullScreenAd>(*this, format, unit, b, ++serial_), std::nullopt);
        }
    };
    if (manual_) {
        pending_.push_back({std::string(unitId), KindName(format), [this, answer](bool filled) {
                                Post(0.0, [answer, filled] { answer(filled); });
                            }});
        return;
    }
    // Drawn at request time, so the draws follow the order of the loads, not of their delays.
    const bool filled = Fills(b);
    Post(b.loadDelay, [answer, filled] { answer(filled); });
}

void AdNetwork::LoadInterstitial(std::string_view unitId, const AdRequest& request,
                                 LoadCallback done) {
    Load(AdFormat::Interstitial, unitId, request, std::move(done));
}

void AdNetwork::LoadRewarded(std::string_view unitId, const AdRequest& request, LoadCallback done) {
    Load(AdFormat::Rewarded, unitId, request, std::move(done));
}

void AdNetwork::LoadAppOpen(std::string_view unitId, ScreenOrientation orientation,
                            const AdRequest& request, LoadCallback done) {
    appOpenOrientation_ = orientation;
    Load(AdFormat::AppOpen, unitId, request, std::move(done));
}

std::shared_ptr<BannerView> AdNetwork::CreateBannerView(std::string_view unitId, const AdSize& size,
                                                        AdPosition position) {
    return std::make_shared<BannerView>(*this, std::string(unitId), size, position, ++serial_);
}

void AdNetwork::StartBannerLoad(BannerView& view, std::uint64_t generation,
                                const AdRequest& request) {
    Record(view.unitId(), request);
    const UnitBehaviour b = UnitBehaviour::For(engine_.config(), view.unitId());
    // Holds the view weakly, so a load does not keep a dropped banner alive. The view must already
    // be owned by a shared_ptr, or shared_from_this throws.
    auto answer = [weak = std::weak_ptr<BannerView>(view.shared_from_this()), generation,
                   b](bool filled) {
        auto v = weak.lock();
        if (!v) return;
        filled = filled && !v->unitId().empty() && !b.emptyAnswer;
        // The generation goes back unchanged with the answer, and the error and value are passed
        // whether or not it filled.
        v->Answer(generation, filled, AdError{3, b.error}, AdValue{b.paidMicros, b.currency, 0});
    };
    if (manual_) {
        pending_.push_back({view.unitId(), "banner", [this, answer](bool filled) {
                                Post(0.0, [answer, filled] { answer(filled); });
                            }});
        return;
    }
    const bool filled = Fills(b);
    Post(b.loadDelay, [answer, filled] { answer(filled); });
}

bool AdNetwork::ResolveLoad(std::string_view unitId, bool filled) {
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if (it->unitId != unitId) continue;
        // Taken out before the erase, which destroys the entry and invalidates the iterator.
        auto resolve = std::move(it->resolve);
        pending_.erase(it);
        resolve(filled);
        return true;
    }
    return false;
}

}  // namespace services
