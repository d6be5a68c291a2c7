// The balance table from the marksman's reports: parsing a game's output, grouping by
// level, rifle and skill with spreads over the seeds, and the files and charts it makes.
#include <gtest/gtest.h>

#include <cmath>

#include "app/tool/BalanceCharts.h"
#include "app/tool/BalanceRun.h"
#include "app/tool/BalanceTable.h"

namespace {

using tool::BalanceTable;
using tool::GameResult;

GameResult Game(int level, int rifle, const char* skill, bool completed, double seconds, int shots,
                int hits, int kills) {
    GameResult g;
    g.level = level;
    g.rifle = rifle;
    g.skill = skill;
    g.completed = completed;
    g.failedByAttack = !completed;
    g.seconds = seconds;
    g.shots = shots;
    g.hits = hits;
    g.headHits = hits / 2;
    g.kills = kills;
    g.animals = {{"Lion", hits, kills}};
    return g;
}

TEST(BalanceTable, AGamesReportIsItsLastJsonLineAfterTheLogs) {
    const auto r = tool::ParseGameReport(
        "[10:00:00.000] [debug] Ads Timer: 3\n{\"not\":\"the report\"}\n"
        R"({"level":3,"weapon":1,"skill":"novice","seed":4,"levelCompleted":false,"gameOvers":1,)"
        R"("shots":20,"hits":{"body":9,"head":3},"kills":4,"score":900,"simulatedSeconds":312.5,)"
        R"("completedAfterSeconds":0,"animals":[{"kind":"Tiger","hits":12,"kills":4}]})"
        "\n\n");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->level, 3);
    EXPECT_EQ(r->rifle, 1);
    EXPECT_EQ(r->skill, "novice");
    EXPECT_FALSE(r->completed);
    EXPECT_TRUE(r->failedByAttack);
    EXPECT_DOUBLE_EQ(r->seconds, 312.5);  // not completed: the whole run
    EXPECT_EQ(r->hits, 12);
    EXPECT_EQ(r->headHits, 3);
    ASSERT_EQ(r->animals.size(), 1u);
    EXPECT_EQ(r->animals[0].kind, "Tiger");

    for (const char* none : {"", "no report at all\n", "{\"shots\":1", "[1,2]\n"})
        EXPECT_FALSE(tool::ParseGameReport(none)) << none;
}

TEST(BalanceTable, GroupsBySkillWithSpreadsOverTheSeeds) {
    const std::vector<GameResult> games{
        Game(0, 0, "novice", true, 1000, 40, 30, 10), Game(0, 0, "novice", false, 400, 20, 10, 0),
        Game(0, 0, "expert", true, 500, 12, 11, 11),  Game(0, 0, "expert", true, 700, 14, 11, 11),
        Game(1, 0, "novice", true, 900, 30, 20, 10),
    };
    const BalanceTable t = BalanceTable::Of(games, 1);
    ASSERT_EQ(t.rows.size(), 3u);
    // Skills keep the order the run asked for them in.
    EXPECT_EQ(t.rows[0].skill, "novice");
    EXPECT_EQ(t.rows[1].skill, "expert");
    EXPECT_EQ(t.rows[2].level, 1);

    const tool::BalanceRow& novice = t.rows[0];
    EXPECT_EQ(novice.games, 2);
    EXPECT_DOUBLE_EQ(novice.completionRate, 0.5);
    EXPECT_DOUBLE_EQ(novice.attackFailRate, 0.5);
    EXPECT_EQ(novice.timeToComplete.n, 1);  // completed games only
    EXPECT_DOUBLE_EQ(novice.timeToComplete.mean, 1000);
    EXPECT_EQ(novice.hitsPerKill.n, 1);  // a game without a kill has no hits per kill
    EXPECT_DOUBLE_EQ(novice.hitsPerKill.mean, 3.0);
    const tool::BalanceRow& expert = t.rows[1];
    EXPECT_DOUBLE_EQ(expert.timeToComplete.mean, 600);
    EXPECT_NEAR(expert.timeToComplete.sd, std::sqrt(20000.0), 1e-9);
    EXPECT_DOUBLE_EQ(expert.shots.min, 12);
    EXPECT_DOUBLE_EQ(expert.shots.max, 14);

    // Per animal, rifle and skill, over every game.
    ASSERT_EQ(t.animals.size(), 2u);
    EXPECT_EQ(t.animals[0].skill, "novice");
    EXPECT_EQ(t.animals[0].hits, 60);
    EXPECT_DOUBLE_EQ(t.animals[0].hitsPerKill, 3.0);

    // The written table reads back as it was, and the CSV has a line per row.
    std::string why;
    const auto back = BalanceTable::FromJson(t.ToJson(), why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->failedRuns, 1);
    ASSERT_EQ(back->rows.size(), 3u);
    EXPECT_DOUBLE_EQ(back->rows[1].timeToComplete.sd, expert.timeToComplete.sd);
    EXPECT_DOUBLE_EQ(back->animals[1].hitsPerKill, t.animals[1].hitsPerKill);
    const std::string csv = t.ToCsv();
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 4);
    EXPECT_EQ(csv.rfind("level,rifle,skill,games,completion_rate", 0), 0u);

    // A table from a newer tool, or no table at all, is refused with a reason.
    for (const char* bad : {R"({"version":2,"rows":[]})", R"({"table":[]})", "[]"}) {
        why.clear();
        EXPECT_FALSE(BalanceTable::FromJson(nlohmann::json::parse(bad), why)) << bad;
        EXPECT_FALSE(why.empty());
    }
}

TEST(BalanceTable, ChartsDrawAMarkPerFigureAndEscapeNames) {
    std::vector<GameResult> games{Game(0, 0, "novice", true, 800, 30, 20, 10),
                                  Game(2, 0, "novice", true, 900, 30, 20, 10),
                                  Game(0, 1, "expert", true, 500, 12, 11, 11)};
    games[2].animals = {{"<Rhino&Co>", 11, 0}};  // no kill: a gap, not a bar
    const BalanceTable t = BalanceTable::Of(games);
    const auto marks = [](const std::string& svg) {
        std::size_t n = 0;
        for (std::size_t at = 0; (at = svg.find("class=\"mark\"", at)) != std::string::npos; ++at)
            ++n;
        return n;
    };
    // Two skills over levels 0 and 2: novice has both (2 points + a line), expert level 0.
    EXPECT_EQ(marks(tool::CompletionChart(t).Render()), 3u + 2u);
    EXPECT_EQ(marks(tool::HitsPerKillChart(t).Render()), 1u);
    const std::string svg = tool::HitsPerKillChart(t).Render();
    EXPECT_NE(svg.find("&lt;Rhino&amp;Co&gt;"), std::string::npos);
    EXPECT_EQ(svg.find("<Rhino"), std::string::npos);
}

TEST(BalanceRun, ListsOfLevelsAndRiflesAndTheGamesSettings) {
    struct Case {
        const char* text;
        std::optional<std::vector<int>> want;
    };
    const Case cases[] = {
        {"0-6", std::vector<int>{0, 1, 2, 3, 4, 5, 6}},
        {"3", std::vector<int>{3}},
        {"0,2,4-5,2", std::vector<int>{0, 2, 4, 5}},
        {"", std::nullopt},
        {"1,", std::nullopt},
        {"4-2", std::nullopt},
        {"0-7", std::nullopt},
        {"-1", std::nullopt},
        {"a", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(tool::ParseNumberList(c.text, 0, 6), c.want) << c.text;

    EXPECT_EQ(tool::GameConfigFor(nullptr)["ads"]["pingHost"], "127.0.0.1");
    const auto kept = tool::GameConfigFor({{"ads", {{"AdTimer", 5}}}, {"seedless", true}});
    EXPECT_EQ(kept["ads"]["pingHost"], "127.0.0.1");
    EXPECT_EQ(kept["ads"]["AdTimer"], 5);
    EXPECT_EQ(kept["seedless"], true);
    EXPECT_EQ(tool::GameConfigFor({{"ads", {{"pingHost", "10.0.0.9"}}}})["ads"]["pingHost"],
              "10.0.0.9");
}

}  // namespace
