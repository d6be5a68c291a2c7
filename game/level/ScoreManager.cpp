/*
 * Turns kills into points that grow with range, keeps the totals, and draws them as labels.
 * AddScore does the arithmetic, stores the results and stamps the time. Update compares that stamp
 * with the clock to end the pop-up, and OnGUI only reads what the other two left behind.
 */
#include "game/level/ScoreManager.h"

#include <cmath>
#include <cstdint>
#include <fmt/format.h>
#include <iterator>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/gui/GUI.h"

namespace {
constexpr float kPopupSeconds = 3.0f;

long long Floored(float v) {
    return static_cast<long long>(std::floor(static_cast<double>(v)));
}

// Saturates at either end of int, since narrowing a larger value directly would give an unrelated
// number.
int ClampToInt(int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}
}  // namespace

void ScoreManager::Start() {
    Score = 0;
    BestDistance = 0.0f;
    Kills = 0;
}

// Points are score times factor times range steps. For score 10 at 625 m the factor is 2 and the
// steps are 62 + 1, so 1260 points. The bounds are strict: exactly 500 m still has factor 1.
void ScoreManager::AddScore(int score, float distance) {
    int factor = 1;
    if (distance > 1500.0f)
        factor = 10;
    else if (distance > 1000.0f)
        factor = 5;
    else if (distance > 500.0f)
        factor = 2;
    // Every started ten metres is one range step. Worked in 64 bits and clamped, so
    // an absurd distance saturates the score instead of wrapping it negative.
    double tens = std::trunc(static_cast<double>(distance) * 0.1);
    // Written as a negated test because each comparison with NaN is false; converting NaN to an
    // integer below would be undefined.
    if (!(tens >= 0.0)) tens = 0.0;  // negative or NaN
    if (tens > 1e9) tens = 1e9;
    const int64_t steps = static_cast<int64_t>(tens) + 1;
    scorePlus = ClampToInt(static_cast<int64_t>(factor) * score * steps);
    Score = ClampToInt(static_cast<int64_t>(Score) + scorePlus);
    lastestDistance = distance;
    ++Kills;
    if (distance > BestDistance) BestDistance = distance;
    showdistance = true;
    // Restarts the pop-up's three seconds, so a second kill within them replaces the first one's
    // text and gets its full time.
    timeTemp = engine::Time::time();
}

void ScoreManager::Update() {
    if (showdistance && engine::Time::time() >= timeTemp + kPopupSeconds) showdistance = false;
}

void ScoreManager::OnGUI() {
    if (shownWith && !shownWith->activeInHierarchy()) return;
    if (skin) engine::GUI::skin = skin.get();
    engine::GUIStyle style;
    style.fontSize = 35;
    style.normal.textColor = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    style.alignment = engine::TextAnchor::MiddleLeft;

    if (showTotals) {
        // Clearing keeps the string's capacity, so repeated GUI passes need no new allocation.
        text_.clear();
        fmt::format_to(std::back_inserter(text_), "SCORE {}", Score);
        engine::GUI::Label({20.0f, 20.0f + top, 300.0f, 40.0f}, text_, style);

        style.fontSize = 20;
        text_.clear();
        fmt::format_to(std::back_inserter(text_), "BEST {} M.", Floored(BestDistance));
        engine::GUI::Label({20.0f, 60.0f + top, 300.0f, 40.0f}, text_, style);
    }

    if (!showdistance) return;
    style.fontSize = 35;
    style.alignment = engine::TextAnchor::MiddleCenter;
    text_.clear();
    fmt::format_to(std::back_inserter(text_), "{} M.\n+{}", Floored(lastestDistance), scorePlus);
    // Half of the label's 300 by 100 pixels is taken off the screen's middle, which centres it;
    // change these offsets together with the size below.
    const float x = static_cast<float>(engine::Screen::width() / 2 - 150);
    const float y = static_cast<float>(engine::Screen::height() / 2 - 50);
    engine::GUI::Label({x, y, 300.0f, 100.0f}, text_, style);
}
