/*
 * Exercises the three analytics services, for events, revenue and gameplay, through the journal
 * each one writes to. Tests log through a service, flush its journal, then parse the JSON lines
 * file and compare it with what was sent; some look at the journal's records in memory instead.
 * The dependency check is tested apart from that, by running frames until its callback arrives.
 * Flushing has to come before reading a file, while the records in memory are read without it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/util/Log.h"
#include "tests/support/AnalyticsFixture.h"

using analyticstest::AnalyticsTest;
using analyticstest::ReadJournal;
using services::AnalyticsParameter;
using services::DependencyStatus;

TEST_F(AnalyticsTest, EventServiceWritesEachEventAsOneLineWithItsParametersInOrder) {
    // One integer, one text and one floating-point value, to show that each keeps its JSON type
    // and that the array keeps the order given here.
    events->LogEvent("level_up", {{"level", 5}, {"character", "mrspoon"}, {"hit_accuracy", 3.14}});
    events->SetUserProperty("sign_up_method", "Google");
    events->LogEvent("plain");
    events->journal()->Flush();

    const auto lines = ReadJournal(Journal("events.jsonl"));
    ASSERT_EQ(lines.size(), 3u);
    const auto& first = lines[0];
    EXPECT_EQ(first["service"], "events");
    EXPECT_EQ(first["kind"], "event");
    EXPECT_EQ(first["name"], "level_up");
    EXPECT_TRUE(first["time"].get<std::string>().ends_with("Z"));
    const auto& p = first["parameters"];
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0]["name"], "level");
    // JSON numbers compare by value, so the equality check after this one would also accept 5.0;
    // the type needs a check of its own.
    EXPECT_TRUE(p[0]["value"].is_number_integer());
    EXPECT_EQ(p[0]["value"], 5);
    EXPECT_EQ(p[1]["value"], "mrspoon");
    EXPECT_DOUBLE_EQ(p[2]["value"].get<double>(), 3.14);
    EXPECT_EQ(lines[1]["kind"], "user_property");
    EXPECT_EQ(lines[1]["parameters"][0]["value"], "Google");
    // An event without parameters still has the field, as an empty list.
    EXPECT_TRUE(lines[2]["parameters"].empty());

    // The in-memory record says the same.
    ASSERT_EQ(events->journal()->records().size(), 3u);
    EXPECT_EQ(events->journal()->records()[0].parameters[1],
              AnalyticsParameter("character", "mrspoon"));
    EXPECT_EQ(events->userProperties().at("sign_up_method"), "Google");
}

TEST_F(AnalyticsTest, EventServiceDropsEventsWhileCollectionIsOffAndResetForgetsProperties) {
    events->SetUserProperty("allow_personalized_ads", "true");
    events->SetAnalyticsCollectionEnabled(false);
    events->LogEvent("lost");
    events->SetAnalyticsCollectionEnabled(true);
    events->LogEvent("kept");
    events->ResetAnalyticsData();
    // The reset comes after "kept" was logged and yet the record remains: it clears the user
    // properties, not the journal. The property set at the start is a record of another kind, so
    // the filter on "event" leaves it out.
    EXPECT_EQ(NamesOf(*events->journal(), "event"), (std::vector<std::string>{"kept"}));
    EXPECT_TRUE(events->userProperties().empty());
}

TEST_F(AnalyticsTest, DependencyCheckReportsItsOutcomeOnTheMainLoop) {
    const DependencyStatus outcomes[] = {DependencyStatus::Available,
                                         DependencyStatus::PermissionDenied};
    for (DependencyStatus outcome : outcomes) {
        SCOPED_TRACE(services::DependencyStatusNames::Name(outcome));
        events->dependencyOutcome = outcome;
        std::optional<DependencyStatus> got;
        // A default-constructed id stands for no thread, so the comparison at the end cannot pass
        // by accident if the callback never stored one.
        std::thread::id calledOn;
        events->CheckAndFixDependenciesAsync([&](DependencyStatus s) {
            got = s;
            calledOn = std::this_thread::get_id();
        });
        // Never called back from inside the call, even when the check takes no time.
        EXPECT_FALSE(got);
        // The outcome is delivered while frames run, which is why the callback sees the id of the
        // thread that runs this test.
        ASSERT_TRUE(FramesUntil([&] { return got.has_value(); }));
        EXPECT_EQ(*got, outcome);
        EXPECT_EQ(calledOn, std::this_thread::get_id());
    }
}

TEST_F(AnalyticsTest, DependencyCheckOfADestroyedServiceNeverCallsBack) {
    // Makes the check take 50 ms, so the service is destroyed while the check is still under way.
    events->checkSeconds = 0.05f;
    bool called = false;
    events->CheckAndFixDependenciesAsync([&](DependencyStatus) { called = true; });
    engine::Destroy(*events);
    Frames(1);
    EXPECT_EQ(services::EventAnalytics::Instance(), nullptr);
    // 80 ms is longer than the 50 ms check, so its outcome is due by now. The frames that follow
    // give a late callback the chance to run, without which the final check would prove nothing.
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    Frames(3);
    EXPECT_FALSE(called);
}

TEST_F(AnalyticsTest, DependencyOutcomeComesFromTheRunSettings) {
    struct Case {
        const char* setting;
        DependencyStatus expected;
        bool error;
    };
    // A known name is taken over silently; an unknown one falls back to Available and logs an
    // error.
    const Case cases[] = {{"missing_dependency", DependencyStatus::MissingDependency, false},
                          {"broken-name", DependencyStatus::Available, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        engine::Log::Capture log;
        // Has to be set before the component is added, because the outcome is checked straight
        // after AddComponent.
        eng.config().Set("services.analytics.dependencyStatus", c.setting);
        auto& service = scene().Create("Other").AddComponent<services::LocalEventAnalytics>();
        EXPECT_EQ(service.dependencyOutcome, c.expected);
        EXPECT_EQ(log.Contains("unknown status"), c.error);
        EXPECT_EQ(services::EventAnalytics::Instance(), &service);  // the newest wins
    }
}

TEST_F(AnalyticsTest, RevenueServiceKeepsJsonTextsAndWritesUnsetReportFieldsAsNull) {
    // The JSON text is stored as a plain string and not parsed into an object, so it reads back
    // character for character.
    revenue->ReportEvent("GameData", R"({"LVL0":"start"})");
    services::AdRevenue report;
    report.amount = 2.5;
    report.currency = "USD";
    report.adType = services::RevenueAdType::Rewarded;
    report.adNetwork = "Admob_Native";
    report.adUnitId = "unit-low";
    revenue->ReportAdRevenue(report);
    report.adType.reset();
    revenue->ReportAdRevenue(report);
    revenue->journal()->Flush();

    const auto lines = ReadJournal(Journal("revenue.jsonl"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["name"], "GameData");
    EXPECT_EQ(lines[0]["parameters"][0]["value"], R"({"LVL0":"start"})");
    const auto& p = lines[1]["parameters"];
    std::vector<std::string> names;
    for (const auto& field : p) names.push_back(field["name"]);
    // The report sets five fields, but all ten are written, in this fixed order. The index checks
    // below depend on it: 2 is ad_type, and 5 is ad_unit_name, which was never set.
    EXPECT_EQ(names, (std::vector<std::string>{"amount", "currency", "ad_type", "ad_network",
                                               "ad_unit_id", "ad_unit_name", "placement_id",
                                               "placement_name", "precision", "payload"}));
    EXPECT_EQ(p[0]["value"], 2.5);
    EXPECT_EQ(p[2]["value"], "rewarded");
    EXPECT_TRUE(p[5]["value"].is_null());
    EXPECT_TRUE(lines[2]["parameters"][2]["value"].is_null());
}

TEST_F(AnalyticsTest, GameServiceDropsEventsBeforeInitializeAndImpressionsBeforeSubscribing) {
    using services::GameplayAdAction;
    using services::GameplayAdType;
    // Neither this event nor the impression after it leaves a line, since the service is not
    // initialized yet.
    game->NewDesignEvent("Interstitial");
    game->OnMediationImpression(std::vector<AnalyticsParameter>{{"ad_unit", "banner"}});
    game->Initialize();
    game->Initialize();  // once is enough
    game->NewDesignEvent("RewardedVideo");
    game->NewAdEvent(GameplayAdAction::FailedShow, GameplayAdType::RewardedVideo, "admob", "menu");
    // Initialized by now but not subscribed, so this impression is still dropped. It carries
    // "banner" and the later one "interstitial", which tells the two apart in the file.
    game->OnMediationImpression(std::vector<AnalyticsParameter>{{"ad_unit", "banner"}});
    game->SubscribeMediationImpressions();
    game->OnMediationImpression(std::vector<AnalyticsParameter>{{"ad_unit", "interstitial"}});
    game->journal()->Flush();

    const auto lines = ReadJournal(Journal("game.jsonl"));
    std::vector<std::string> kinds;
    for (const auto& l : lines)
        kinds.push_back(l["kind"].get<std::string>() + ":" + l["name"].get<std::string>());
    // Nine calls give five lines: the two calls before Initialize, the second Initialize and the
    // impression before the subscription leave none.
    EXPECT_EQ(kinds, (std::vector<std::string>{
                         "initialize:game", "design:RewardedVideo", "ad:failed_show",
                         "subscription:mediation_impressions", "impression:mediation"}));
    EXPECT_EQ(lines[2]["parameters"][0]["value"], "rewarded_video");
    EXPECT_EQ(lines[2]["parameters"][2]["value"], "menu");
    EXPECT_EQ(lines[4]["parameters"][0]["value"], "interstitial");
}

TEST_F(AnalyticsTest, MemoryRecordKeepsTheNewestEventsOnly) {
    const std::size_t cap = services::AnalyticsJournal::kMaxRecordsInMemory;
    for (std::size_t i = 0; i < cap + 10; ++i) events->LogEvent("e" + std::to_string(i));
    const auto& records = events->journal()->records();
    ASSERT_EQ(records.size(), cap);
    // With cap + 10 events named from e0 upwards, the ten oldest, e0 to e9, are pushed out and e10
    // comes first.
    EXPECT_EQ(records.front().name, "e10");
    events->journal()->Flush();
    // The limit holds for memory alone; the file keeps all the events.
    EXPECT_EQ(ReadJournal(Journal("events.jsonl")).size(), cap + 10);
}
