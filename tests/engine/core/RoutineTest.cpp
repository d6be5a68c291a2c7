/*
 * Drives coroutines, delayed calls and events through simulated frames and checks when their code
 * runs. The Waiter component writes a word to its log after each wait, so the log shows how far a
 * routine has come. Frames advance the engine by a sixtieth of a second each, which turns the
 * waits into frame counts.
 */
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

class Waiter : public Component {
public:
    std::vector<std::string> log;
    Routine Scaled() {
        log.push_back("begin");
        co_await WaitForSeconds{1.0f};
        log.push_back("scaled");
    }
    Routine Real() {
        co_await WaitForSecondsRealtime{1.0f};
        log.push_back("real");
    }
    Routine Nested() {
        co_await Inner();
        log.push_back("outer");
    }
    Routine Inner() {
        co_await NextFrame{};
        log.push_back("inner");
    }
    bool gate = false;
    Routine Gated() {
        // The lambda reads gate through this, so a change made by the test is seen at a later
        // check of the condition.
        co_await WaitUntil{[this] { return gate; }};
        log.push_back("gated");
    }
};

// Looks for one entry wherever it stands, for tests where the order of the log does not matter.
bool Has(const std::vector<std::string>& v, const char* s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

}  // namespace

TEST_F(EngineTest, RoutinesUnderPauseScaledStopRealGoesOn) {
    auto& w = scene().Create("W").AddComponent<Waiter>();
    w.StartRoutine(w.Scaled());
    w.StartRoutine(w.Real());
    EXPECT_EQ(w.log, (std::vector<std::string>{"begin"})) << "runs at once to its first wait";
    Time::SetTimeScale(0.0f);
    Frames(90);  // 1.5 s of real time
    EXPECT_TRUE(Has(w.log, "real"));
    EXPECT_FALSE(Has(w.log, "scaled"));
    Time::SetTimeScale(1.0f);
    // At 60 frames per second this is just over the one scaled second; the paused frames before it
    // counted for nothing.
    Frames(61);
    EXPECT_TRUE(Has(w.log, "scaled"));
}

TEST_F(EngineTest, NestedRoutineResumesItsParentWhenDone) {
    auto& w = scene().Create("W").AddComponent<Waiter>();
    w.StartRoutine(w.Nested());
    EXPECT_TRUE(w.log.empty());
    Frames(1);
    // Inner ends in this frame and its parent goes on in the same one, without waiting for
    // another.
    EXPECT_EQ(w.log, (std::vector<std::string>{"inner", "outer"}));
}

TEST_F(EngineTest, WaitUntilAndStopRoutine) {
    auto& w = scene().Create("W").AddComponent<Waiter>();
    RoutineHandle h = w.StartRoutine(w.Gated());
    EXPECT_TRUE(h);
    Frames(3);
    EXPECT_TRUE(w.log.empty());
    w.StopRoutine(h);
    w.gate = true;
    Frames(3);
    EXPECT_TRUE(w.log.empty()) << "a stopped routine never resumes";
    w.StartRoutine(w.Gated());
    Frames(1);
    EXPECT_TRUE(Has(w.log, "gated"));
}

TEST_F(EngineTest, RoutinesStopWhenTheirObjectIsDeactivatedOrDestroyed) {
    auto& go = scene().Create("W");
    auto& w = go.AddComponent<Waiter>();
    w.StartRoutine(w.Scaled());
    // No frame runs between the two calls, so the deactivation itself must end the routine, and
    // activating again must not revive it.
    go.SetActive(false);
    go.SetActive(true);
    Frames(120);
    EXPECT_FALSE(Has(w.log, "scaled")) << "deactivation ended the routine";
    w.StartRoutine(w.Scaled());
    // A count of one also shows that the routine ended above was removed and not just suspended.
    EXPECT_EQ(eng.world().routines().count(), 1u);
    Destroy(go);
    Frames(120);
    EXPECT_EQ(eng.world().routines().count(), 0u);
}

TEST_F(EngineTest, InvokeAndCancelInvoke) {
    auto& w = scene().Create("W").AddComponent<Waiter>();
    int calls = 0;
    w.Invoke("once", 0.5f, [&] { ++calls; });
    w.InvokeRepeating("tick", 0.1f, 0.1f, [&] { calls += 100; });
    EXPECT_TRUE(w.IsInvoking("once"));
    Frames(30);  // 0.5 s
    // One counter holds both results: the single call adds 1 and each tick adds 100, so 401 means
    // one call and four ticks. The fifth tick falls right at 0.5 s and may come a frame later,
    // hence the lower bound.
    EXPECT_EQ(calls % 100, 1);
    EXPECT_GE(calls / 100, 4);
    w.CancelInvoke("tick");
    int before = calls;
    Frames(30);
    EXPECT_EQ(calls, before);
}

TEST_F(EngineTest, EventListenersOfDestroyedOwnersAreSkipped) {
    Event<int> ev;
    auto& a = scene().Create("A").AddComponent<Waiter>();
    auto& b = scene().Create("B").AddComponent<Waiter>();
    std::vector<std::string> order;
    ev.AddListener(&a, [&](int v) { order.push_back("a" + std::to_string(v)); });
    ev.AddListener([&](int v) { order.push_back("free" + std::to_string(v)); });
    ev.AddListener(&b, [&](int v) { order.push_back("b" + std::to_string(v)); });
    ev.Invoke(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "free1", "b1"}));
    Destroy(a.gameObject());
    Frames(1);
    order.clear();
    ev.Invoke(2);
    EXPECT_EQ(order, (std::vector<std::string>{"free2", "b2"}));
}

TEST_F(EngineTest, AddingListenerDuringRaiseIsSafeAndDeferred) {
    Event<> ev;
    int late = 0;
    for (int i = 0; i < 3; ++i)
        ev.AddListener([&] {
            // Enough additions to force the container to grow mid-raise.
            for (int k = 0; k < 50; ++k) ev.AddListener([&] { ++late; });
        });
    ev.Invoke();
    EXPECT_EQ(late, 0);
    // This raise calls the three first listeners and the 3 x 50 they added before, giving 150. The
    // 150 added during this raise wait in turn.
    ev.Invoke();
    EXPECT_EQ(late, 150);
}
