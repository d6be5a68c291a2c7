/*
 * Checks the game's analytics calls against services that keep a journal of what they were sent.
 * AnalyticsManager calls are followed into the ad-revenue and gameplay journals,
 * FirebaseInitialize calls into the event journal. StartUp sets the outcome of the dependency
 * check, creates the component and steps frames until that outcome is reached, so after a
 * successful one the journal already holds the login event. Tests about the time before start-up
 * create the component themselves. The JSON tests need no scene and call the text builder
 * directly.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/util/Log.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/FirebaseInitialize.h"
#include "tests/support/AnalyticsFixture.h"

using analyticstest::AnalyticsTest;
using services::DependencyStatus;
using Names = std::vector<std::string>;

// The views do not own their text. They point at string literals here, which outlive the stored
// parameters.
struct JsonCase {
    std::vector<std::string_view> values;
    std::string expected;
};

class GetJsonFromParamsTest : public ::testing::TestWithParam<JsonCase> {};

TEST_P(GetJsonFromParamsTest, NestsEachValueButTheLast) {
    EXPECT_EQ(AnalyticsManager::GetJsonFromParams(GetParam().values), GetParam().expected);
}

// Each value but the last becomes a key around the rest: a, b, c gives a holding b holding "c". A
// single value is a bare quoted string, and an empty list gives an empty text rather than an empty
// object. Quotes and backslashes are escaped, forward slashes are not.
INSTANTIATE_TEST_SUITE_P(Values, GetJsonFromParamsTest,
                         ::testing::Values(JsonCase{{"LVL0", "start"}, R"({"LVL0":"start"})"},
                                           JsonCase{{"a", "b", "c"}, R"({"a":{"b":"c"}})"},
                                           JsonCase{{"only"}, R"("only")"}, JsonCase{{}, ""},
                                           JsonCase{{"Extras", "say \"hi\" \\o/"},
                                                    R"({"Extras":"say \"hi\" \\o/"})"}));

TEST(GetJsonFromParams, ValuesWithQuotesAndBackslashesStillGiveJsonThatReadsBack) {
    const std::string json = AnalyticsManager::GetJsonFromParams({"k\"ey", "mid\\", "v\"}"});
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // and the assertion can print it.
    const auto parsed = nlohmann::json::parse(json, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << json;
    EXPECT_EQ(parsed["k\"ey"]["mid\\"], "v\"}");
}

class AnalyticsFacadeTest : public AnalyticsTest {
protected:
    // Starts the event analytics service the way the first scene does.
    FirebaseInitialize& StartUp(DependencyStatus outcome = DependencyStatus::Available) {
        // Has to be set before the component exists, so that its check meets this outcome.
        events->dependencyOutcome = outcome;
        auto& fi = scene().Create("FirebaseInitialize").AddComponent<FirebaseInitialize>();
        // A failed check never sets firebaseInitialized, so for it only the status is awaited.
        // EXPECT is used because a gtest ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(FramesUntil([&] {
            return fi.dependencyStatus == outcome &&
                   (outcome != DependencyStatus::Available || fi.firebaseInitialized);
        }));
        return fi;
    }
    Names RevenueTexts() const {
        Names out;
        // Joins each event name with its first parameter, as in GameData {"LVL0":"start"}. A
        // record without parameters, or with one that is not a string, throws and so fails the
        // test.
        for (const auto& r : revenue->journal()->records())
            out.push_back(r.name + " " + std::get<std::string>(r.parameters.at(0).value));
        return out;
    }
};

TEST_F(AnalyticsFacadeTest, AdRevenueEventsCarryTheirJsonTexts) {
    AnalyticsManager::ReportCustomEvent(AnalyticsType::GameData, {"LVL0", "start"});
    AnalyticsManager::ReportPlacementEvent(AdType::Interstitial);
    AnalyticsManager::ReportPlacementEvent(AdType::Rewarded);
    AnalyticsManager::ReportCustomEvent(AnalyticsType::Extras, {"Rewarded", "Menu"});
    // An empty list and an absent one send nothing.
    AnalyticsManager::ReportCustomEvent(AnalyticsType::Extras, {});
    // A default span has a null pointer and size zero, so there is no first value to read.
    AnalyticsManager::ReportCustomEvent(AnalyticsType::Extras, std::span<const std::string_view>());
    EXPECT_EQ(RevenueTexts(),
              (Names{R"(GameData {"LVL0":"start"})", R"(Placements {"Interstitial":"none"})",
                     R"(Placements {"Rewarded":"none"})", R"(Extras {"Rewarded":"Menu"})"}));
}

TEST_F(AnalyticsFacadeTest, StartUpSetsTheUserPropertiesAndLogsIn) {
    auto& fi = StartUp();
    EXPECT_TRUE(fi.firebaseInitialized);
    EXPECT_EQ(FirebaseInitialize::instance.Get(), &fi);
    // The names are compared as a list, so their order in the journal counts too.
    EXPECT_EQ(NamesOf(*events->journal(), "user_property"),
              (Names{"allow_personalized_ads", "sign_up_method"}));
    EXPECT_EQ(events->userProperties().at("allow_personalized_ads"), "true");
    EXPECT_EQ(events->userProperties().at("sign_up_method"), "Google");
    EXPECT_EQ(NamesOf(*events->journal(), "event"), (Names{"login"}));
}

TEST_F(AnalyticsFacadeTest, EventsBeforeTheStartUpAreDroppedNotQueued) {
    // Longer than one frame, so the two calls after Frames(1) come while the check is still
    // running.
    events->checkSeconds = 0.05f;
    auto& fi = scene().Create("FirebaseInitialize").AddComponent<FirebaseInitialize>();
    Frames(1);
    fi.LogEvent("early");
    fi.CustomAdEvent("interstitial", "Menu");
    ASSERT_TRUE(FramesUntil([&] { return fi.firebaseInitialized; }));
    fi.LogEvent("late");
    EXPECT_EQ(NamesOf(*events->journal(), "event"), (Names{"login", "late"}));
}

TEST_F(AnalyticsFacadeTest, AdEventNamesJoinEventAndPlacementWithOneUnderscore) {
    auto& fi = StartUp();
    // The underscore is added whatever the parts look like: an event that ends in one gets a
    // second, and an empty placement leaves one at the end.
    fi.CustomAdEvent("Mediation_", "Menu");
    fi.CustomAdEvent("interstitial", "");
    fi.CustomAdEvent("rewarded_video", "Main Menu ");  // unchanged here
    fi.CustomEvent("share_level", "unused", "Menu");
    EXPECT_EQ(NamesOf(*events->journal(), "event"),
              (Names{"login", "Mediation__Menu", "interstitial_", "rewarded_video_Main Menu ",
                     "share_level"}));
    // CustomEvent sends one parameter, with the event name as its key and the third argument as
    // its value. The second argument does not appear.
    const auto& last = events->journal()->records().back();
    ASSERT_EQ(last.parameters.size(), 1u);
    EXPECT_EQ(last.parameters[0], services::AnalyticsParameter("share_level", "Menu"));
}

TEST_F(AnalyticsFacadeTest, GameAnalyticsPlacementsAreLowerCasedAndTrimmed) {
    game->Initialize();
    const struct {
        const char* given;
        const char* sent;
    } cases[] = {
        {"Main Menu ", "main menu"}, {"\tPigShoot", "pigshoot"}, {"   ", ""}, {"menu", "menu"}};
    // Only the ends are trimmed: "Main Menu " keeps its inner space. A placement of nothing but
    // spaces becomes empty, and its event is still sent.
    for (const auto& c : cases)
        AnalyticsManager::ReportGameAdEvent(services::GameplayAdAction::Show,
                                            services::GameplayAdType::Interstitial, "admob",
                                            c.given);
    const auto& records = game->journal()->records();
    // Initialize writes the first record, so the event for case i is at i + 1.
    ASSERT_EQ(records.size(), 1u + std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(records[i + 1].Find("placement")->value,
                  services::AnalyticsParameter::Value(std::string(cases[i].sent)));
}

TEST_F(AnalyticsFacadeTest, FailedCheckWritesOneErrorAndDropsEveryLaterEvent) {
    // Opened before the start-up, since the error is written while that runs.
    engine::Log::Capture log;
    auto& fi = StartUp(DependencyStatus::UpdateRequired);
    fi.LogEvent("interstitial");
    fi.CustomAdEvent("interstitial", "Menu");
    // Extra frames to show that the error is not repeated.
    Frames(5);
    EXPECT_FALSE(fi.firebaseInitialized);
    const auto errors = log.Lines(engine::Log::Channel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text.find("update_required"), std::string::npos);
    EXPECT_TRUE(events->journal()->records().empty());
}

TEST_F(AnalyticsFacadeTest, MissingServicesDropCallsWithADebugLine) {
    auto& fi = StartUp();
    engine::Destroy(events->gameObject());  // the object with all three services
    Frames(1);
    // Capturing starts after the services are gone, so the count below covers just the three
    // calls: one line for each missing service.
    engine::Log::Capture log;
    fi.LogEvent("interstitial");
    AnalyticsManager::ReportCustomEvent(AnalyticsType::GameData, {"LVL1", "failed"});
    AnalyticsManager::ReportGameAdEvent(services::GameplayAdAction::Request,
                                        services::GameplayAdType::Interstitial, "admob", "Menu");
    EXPECT_EQ(log.Lines(engine::Log::Channel::Debug).size(), 3u);
    EXPECT_TRUE(log.Contains("no ad-revenue analytics service"));
}

TEST_F(AnalyticsFacadeTest, ExampleOperationsSendTheirPredefinedEvents) {
    auto& fi = scene().Create("FirebaseInitialize").AddComponent<FirebaseInitialize>();
    // They do not wait for the start-up.
    fi.ShareEvent();
    fi.AnalyticsScore();
    fi.AnalyticsGroupJoin();
    fi.AnalyticsLevelUp();
    fi.ResetAnalyticsData();
    EXPECT_EQ(NamesOf(*events->journal(), "event"),
              (Names{"share", "post_score", "join_group", "level_up"}));
    EXPECT_EQ(events->journal()->Count("reset", "analytics_data"), 1u);
    // No frame has run, so no login event comes first. The four events fill records 0 to 3 and the
    // reset follows them, which puts level_up at index 3.
    const auto& levelUp = events->journal()->records()[3];
    ASSERT_EQ(levelUp.parameters.size(), 3u);
    EXPECT_EQ(levelUp.parameters[2], services::AnalyticsParameter("hit_accuracy", 3.14));
}
