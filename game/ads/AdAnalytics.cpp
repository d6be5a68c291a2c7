/*
 * Turns each ad report into an AdAnalyticsCall record and passes it to the service it names. The
 * small reporting methods fill in a record and end in Send, which logs it, shows it to the Sent
 * listeners and then picks one of three forwarders. A forwarder reads the parameters back by key,
 * so the keys and call names written by the reporting methods must match the ones the forwarders
 * look for. Nothing is queued: a call whose service is absent or not yet started is dropped after
 * the listeners have seen it.
 */
#include "game/ads/AdAnalytics.h"

#include <cctype>

#include "engine/util/Log.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/FirebaseInitialize.h"
#include "services/analytics/EventAnalytics.h"
#include "services/analytics/GameplayAnalytics.h"

// Scans in insertion order, so the first of two equal keys wins. The pointer leads into params and
// is good only while the call lives and its list is unchanged.
const AdAnalyticsCall::Value* AdAnalyticsCall::Param(std::string_view key) const {
    for (const auto& [k, v] : params)
        if (k == key) return &v;
    return nullptr;
}

namespace {

using services::GameplayAdAction;
using services::GameplayAdType;

// A missing key and a value held as a number both give an empty view, so callers need no check of
// their own. The view borrows the string inside the call and must not outlive it.
std::string_view Text(const AdAnalyticsCall& call, std::string_view key) {
    const AdAnalyticsCall::Value* v = call.Param(key);
    const auto* text = v ? std::get_if<std::string>(v) : nullptr;
    return text ? std::string_view(*text) : std::string_view();
}

// The numeric counterpart of Text: a missing key or a text value reads as 0.0, so a caller that
// must tell "absent" from zero has to ask Param first.
double Number(const AdAnalyticsCall& call, std::string_view key) {
    const AdAnalyticsCall::Value* v = call.Param(key);
    const auto* number = v ? std::get_if<double>(v) : nullptr;
    return number ? *number : 0.0;
}

void ForwardEvent(const AdAnalyticsCall& call) {
    if (call.params.empty()) {
        // Through the start-up's helper, which drops it until the service has started.
        if (FirebaseInitialize::instance)
            FirebaseInitialize::instance->LogEvent(call.name);
        else
            engine::Log::Debug("Analytics: no event analytics start-up; '{}' dropped", call.name);
        return;
    }
    // The paid-event reports go to the service directly, once it has started.
    services::EventAnalytics* service = services::EventAnalytics::Instance();
    // Calls with parameters bypass the start-up helper and its check, so the started test is made
    // here. evenBeforeStart skips that test but still needs a service instance.
    if (!service || (!call.evenBeforeStart && !AdAnalytics::EventsStarted())) return;
    std::vector<services::AnalyticsParameter> parameters;
    parameters.reserve(call.params.size());
    for (const auto& [key, value] : call.params) {
        // Value holds either a string or a double, so whatever is not text can be read as a double
        // without a further check.
        if (const auto* text = std::get_if<std::string>(&value))
            parameters.emplace_back(key, *text);
        else
            parameters.emplace_back(key, std::get<double>(value));
    }
    service->LogEvent(call.name, parameters);
}

void ForwardRevenue(const AdAnalyticsCall& call) {
    // Placement and extras calls go through AnalyticsManager and return before the service lookup
    // below. A placement whose ad_type matches neither name is dropped without a log line.
    if (call.name == "placement") {
        const std::string_view type = Text(call, "ad_type");
        if (type == NameOf(AdType::Interstitial))
            AnalyticsManager::ReportPlacementEvent(AdType::Interstitial);
        else if (type == NameOf(AdType::Rewarded))
            AnalyticsManager::ReportPlacementEvent(AdType::Rewarded);
        return;
    }
    if (call.name == "extras") {
        AnalyticsManager::ReportCustomEvent(AnalyticsType::Extras,
                                            {Text(call, "first"), Text(call, "second")});
        return;
    }
    services::RevenueAnalytics* service = services::RevenueAnalytics::Instance();
    if (!service) {
        engine::Log::Debug("Analytics: no ad-revenue analytics service; '{}' dropped", call.name);
        return;
    }
    services::AdRevenue revenue;
    revenue.amount = Number(call, "amount");
    revenue.currency = Text(call, "currency");
    // The type is optional, and Number would turn a missing one into 0, which is indistinguishable
    // from an enum value of 0. Testing for the key leaves the record's default in place instead. A
    // present value undoes the cast made in Revenue: enumerator 2 travels as 2.0 and comes back as
    // 2.
    if (call.Param("ad_type"))
        revenue.adType =
            static_cast<services::RevenueAdType>(static_cast<int>(Number(call, "ad_type")));
    revenue.adNetwork = Text(call, "ad_network");
    revenue.adUnitId = Text(call, "ad_unit_id");
    service->ReportAdRevenue(revenue);
}

// The call name selects the operation. "initialize", "ad" and kSubscribeImpressions are reserved;
// any other name becomes a design event, so a design event must not use one of those three.
void ForwardGame(const AdAnalyticsCall& call) {
    services::GameplayAnalytics* service = services::GameplayAnalytics::Instance();
    if (!service) {
        engine::Log::Debug("Analytics: no game analytics service; '{}' dropped", call.name);
        return;
    }
    if (call.name == "initialize") {
        service->Initialize();
        return;
    }
    if (call.name == AdAnalytics::kSubscribeImpressions) {
        service->SubscribeMediationImpressions();
        return;
    }
    if (call.name != "ad") {
        service->NewDesignEvent(call.name);
        return;
    }
    // Maps the action text of GameAdEvent to the service's enum. A new action needs a row here,
    // otherwise it ends at the debug line below and is not reported.
    static constexpr std::pair<std::string_view, GameplayAdAction> kActions[] = {
        {"request", GameplayAdAction::Request},
        {"loaded", GameplayAdAction::Loaded},
        {"show", GameplayAdAction::Show},
        {"failedShow", GameplayAdAction::FailedShow},
        {"clicked", GameplayAdAction::Clicked},
        {"rewardReceived", GameplayAdAction::RewardReceived},
    };
    const std::string_view action = Text(call, "action");
    for (const auto& [name, value] : kActions) {
        if (name != action) continue;
        // Anything other than "rewardedVideo", including a missing type, counts as an
        // interstitial.
        const GameplayAdType type = Text(call, "type") == "rewardedVideo"
                                        ? GameplayAdType::RewardedVideo
                                        : GameplayAdType::Interstitial;
        AnalyticsManager::ReportGameAdEvent(value, type, Text(call, "sdk"),
                                            Text(call, "placement"));
        return;
    }
    engine::Log::Debug("Analytics: unknown game analytics ad action '{}'", action);
}

}  // namespace

void AdAnalytics::Send(AdAnalyticsCall call) {
    // Indexed by the numeric value of Service, so the order must follow the enum: Events is 0,
    // Revenue 1, Game 2.
    static constexpr const char* kService[] = {"events", "revenue", "game"};
    engine::Log::Debug("Analytics ({}): {} ({} parameters)",
                       kService[static_cast<int>(call.service)], call.name, call.params.size());
    // Listeners run before forwarding, so they also see calls that the forwarder then drops.
    Sent.Invoke(call);
    switch (call.service) {
        case AdAnalyticsCall::Service::Events:
            ForwardEvent(call);
            break;
        case AdAnalyticsCall::Service::Revenue:
            ForwardRevenue(call);
            break;
        case AdAnalyticsCall::Service::Game:
            ForwardGame(call);
            break;
    }
}

void AdAnalytics::Event(std::string name) {
    Send({AdAnalyticsCall::Service::Events, std::move(name), {}});
}

// The placement is used as given, without NormalisePlacement: "interstitial" and "Menu" give
// "interstitial_Menu", and an empty placement leaves "interstitial_".
void AdAnalytics::CustomAdEvent(std::string_view prefix, std::string_view placement) {
    Event(std::string(prefix) + "_" + std::string(placement));
}

std::string AdAnalytics::NormalisePlacement(std::string_view placement) {
    std::string out;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    for (char c : placement) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto first = out.find_first_not_of(" \t\r\n");
    // Text that is empty or all white space has no first character to keep and gives an empty
    // string. Otherwise inner spaces survive: in "  Main Menu " first is 2 and last is 10, so 9
    // characters remain, "main menu".
    if (first == std::string::npos) return {};
    const auto last = out.find_last_not_of(" \t\r\n");
    return out.substr(first, last - first + 1);
}

void AdAnalytics::GameAdEvent(std::string_view action, std::string_view type,
                              std::string_view placement, std::string_view sdk) {
    Send({AdAnalyticsCall::Service::Game,
          "ad",
          {{"action", std::string(action)},
           {"type", std::string(type)},
           {"sdk", std::string(sdk)},
           {"placement", NormalisePlacement(placement)}}});
}

void AdAnalytics::DesignEvent(std::string name) {
    // The "kind" parameter is for the log count and the listeners; ForwardGame sends just the
    // name.
    Send({AdAnalyticsCall::Service::Game, std::move(name), {{"kind", std::string("design")}}});
}

void AdAnalytics::PlacementEvent(std::string_view adType) {
    Send({AdAnalyticsCall::Service::Revenue, "placement", {{"ad_type", std::string(adType)}}});
}

void AdAnalytics::ExtrasEvent(std::string first, std::string second) {
    Send({AdAnalyticsCall::Service::Revenue,
          "extras",
          {{"first", std::move(first)}, {"second", std::move(second)}}});
}

void AdAnalytics::Revenue(double amount, std::string currency, std::optional<RevenueAdType> type,
                          std::string network, std::string unitId) {
    AdAnalyticsCall call{AdAnalyticsCall::Service::Revenue, "ad_revenue", {}};
    call.params.emplace_back("amount", amount);
    call.params.emplace_back("currency", std::move(currency));
    // Left out when no type is given, because ForwardRevenue tells the two cases apart by the
    // key's presence. A parameter cannot hold an enum, hence the double.
    if (type) call.params.emplace_back("ad_type", static_cast<double>(*type));
    call.params.emplace_back("ad_network", std::move(network));
    call.params.emplace_back("ad_unit_id", std::move(unitId));
    Send(std::move(call));
}

void AdAnalytics::AdImpression(std::string_view format, double value, const std::string& currency) {
    AdAnalyticsCall call{AdAnalyticsCall::Service::Events, "ad_impression", {}};
    call.params = {{"ad_platform", std::string("Admob")},
                   {"ad_source", std::string("Simple Admob")},
                   {"ad_format", std::string(format)},
                   {"value", value},
                   {"currency", currency}};
    if (kIsIOS) {
        // Send takes its call by value and the original is moved away below, so the second event
        // needs its own copy with just the name changed.
        AdAnalyticsCall copy = call;
        copy.name = "paid_ad_impression";
        Send(std::move(copy));
    }
    Send(std::move(call));
}

void AdAnalytics::MediationImpression(std::string adNetwork, std::string instanceName,
                                      std::string adUnit, double revenue) {
    // The final true is evenBeforeStart, which lets this report pass the started test in
    // ForwardEvent; AdImpression leaves it false.
    AdAnalyticsCall call{AdAnalyticsCall::Service::Events, "ad_impression", {}, true};
    call.params = {{"ad_platform", std::string(kMediationPlatform)},
                   {"ad_source", std::move(adNetwork)},
                   {"ad_unit_name", std::move(instanceName)},
                   {"ad_format", std::move(adUnit)},
                   {"currency", std::string("USD")},
                   {"value", revenue}};
    if (kIsIOS) {
        AdAnalyticsCall copy = call;
        copy.name = "paid_ad_impression";
        Send(std::move(copy));
    }
    Send(std::move(call));
}

double AdAnalytics::PaidValue(const services::AdValue& value) {
    // Converting before dividing keeps the fraction: 1,250,000 micros give 1.25, where integer
    // division would give 1.
    const double units = static_cast<double>(value.valueMicros) / 1'000'000.0;
    engine::Log::Debug("Ad Value: {}", units);
    return units;
}

bool AdAnalytics::EventsStarted() {
    return FirebaseInitialize::instance && FirebaseInitialize::instance->firebaseInitialized;
}
