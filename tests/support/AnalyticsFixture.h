// An engine with its own data folder and the three analytics services on one object,
// and helpers to wait for the background start-up check and to read the journals.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "services/analytics/LocalEventAnalytics.h"
#include "services/analytics/LocalGameplayAnalytics.h"
#include "services/analytics/LocalRevenueAnalytics.h"
#include "tests/support/CoreFixture.h"

namespace analyticstest {

// Every line of a JSON Lines file, parsed (a line that is not JSON fails the test).
inline std::vector<nlohmann::json> ReadJournal(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        auto parsed = nlohmann::json::parse(line, nullptr, false);
        EXPECT_FALSE(parsed.is_discarded()) << "not JSON: " << line;
        out.push_back(std::move(parsed));
    }
    return out;
}

class AnalyticsTest : public coretest::CoreTest {
protected:
    AnalyticsTest() {
        engine::GameObject& go = scene().Create("Analytics");
        events = &go.AddComponent<services::LocalEventAnalytics>();
        events->checkSeconds = 0.0f;
        revenue = &go.AddComponent<services::LocalRevenueAnalytics>();
        game = &go.AddComponent<services::LocalGameplayAnalytics>();
    }

    std::filesystem::path Journal(const char* fileName) const {
        return dir / "analytics" / fileName;
    }

    // Names of the recorded entries of one kind, oldest first.
    static std::vector<std::string> NamesOf(const services::AnalyticsJournal& journal,
                                            std::string_view kind) {
        std::vector<std::string> out;
        for (const auto& r : journal.records())
            if (r.kind == kind) out.push_back(r.name);
        return out;
    }

    services::LocalEventAnalytics* events = nullptr;
    services::LocalRevenueAnalytics* revenue = nullptr;
    services::LocalGameplayAnalytics* game = nullptr;
};

}  // namespace analyticstest
