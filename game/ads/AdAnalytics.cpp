#include "game/ads/AdAnalytics.h"

#include <cctype>

#include "engine/util/Log.h"

const AdAnalyticsCall::Value* AdAnalyticsCall::Param(std::string_view key) const {
    for (const auto& [k, v] : params)
        if (k == key) return &v;
    return nullptr;
}

void AdAnalytics::Send(AdAnalyticsCall call) {
    static constexpr const char* kService[] = {"events", "revenue", "game"};
    engine::Log::Debug("Analytics ({}): {} ({} parameters)",
                       kService[static_cast<int>(call.service)], call.name, call.params.size());
    Sent.Invoke(call);
}

void AdAnalytics::Event(std::string name) {
    Send({AdAnalyticsCall::Service::Events, std::move(name), {}});
}

void AdAnalytics::CustomAdEvent(std::string_view prefix, std::string_view placement) {
    Event(std::string(prefix) + "_" + std::string(placement));
}

std::string AdAnalytics::NormalisePlacement(std::string_view placement) {
    std::string out;
    for (char c : placement) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto first = out.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = out.find_last_not_of(" \t\r\n");
    return out.substr(first, last - first + 1);
}

void AdAnalytics::GameAdEvent(std::string_view action, std::string_view type,
                              std::string_view placement) {
    Send({AdAnalyticsCall::Service::Game,
          "ad",
          {{"action", std::string(action)},
           {"type", std::string(type)},
           {"sdk", std::string("admob")},
           {"placement", NormalisePlacement(placement)}}});
}

void AdAnalytics::DesignEvent(std::string name) {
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
        AdAnalyticsCall copy = call;
        copy.name = "paid_ad_impression";
        Send(std::move(copy));
    }
    Send(std::move(call));
}

double AdAnalytics::PaidValue(const services::AdValue& value) {
    const double units = static_cast<double>(value.valueMicros) / 1'000'000.0;
    engine::Log::Debug("Ad Value: {}", units);
    return units;
}
