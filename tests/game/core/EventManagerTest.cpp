/*
 * Checks how the events of an EventManager reach their listeners: in the order they were added,
 * with or without an owner, and no longer once the owner is destroyed. The listeners append to a
 * local vector, so one comparison shows both who was called and in what order.
 */
#include "game/core/EventManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/CoreFixture.h"

using coretest::CoreTest;

namespace {

class Listener : public engine::Component {};

class EventManagerTest : public CoreTest {
protected:
    // Built with the fixture, after its CoreTest base, so scene() must already work when that
    // base's constructor has finished; a scene made later in a SetUp would come too late.
    EventManager& hub = scene().Create("Events").AddComponent<EventManager>();
};

TEST_F(EventManagerTest, RaisesInOrderAndSkipsListenersOfDestroyedOwners) {
    ASSERT_EQ(EventManager::Instance.Get(), &hub);
    auto& first = scene().Create("First").AddComponent<Listener>();
    auto& third = scene().Create("Third").AddComponent<Listener>();
    std::vector<std::string> heard;
    hub.OnPigShoot.AddListener(&first, [&] { heard.push_back("first"); });
    hub.OnPigShoot.AddListener([&] { heard.push_back("no owner"); });
    hub.OnPigShoot.AddListener(&third, [&] { heard.push_back("third"); });

    hub.OnPigShoot.Invoke();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "no owner", "third"}));

    engine::Destroy(first.gameObject());
    engine::Destroy(third);  // the component alone is enough
    // The frames let the destruction take effect before the event is raised again.
    Frames();
    heard.clear();
    hub.OnPigShoot.Invoke();
    EXPECT_EQ(heard, (std::vector<std::string>{"no owner"}));

    hub.onGameOver.Invoke();  // nobody listens: nothing happens
}

TEST_F(EventManagerTest, StringEventHandsItsTextToEveryListener) {
    std::vector<std::string> heard;
    hub.OnGetUserCustomDataRecievingSuccesEvent.AddListener(
        [&](std::string text) { heard.push_back("a:" + text); });
    // Mixes a listener without an owner and one owned by the hub itself: both get the full text,
    // each through its own by-value parameter.
    hub.OnGetUserCustomDataRecievingSuccesEvent.AddListener(
        &hub, [&](std::string text) { heard.push_back("b:" + text); });
    hub.OnGetUserCustomDataRecievingSuccesEvent.Invoke("{\"coins\":3}");
    EXPECT_EQ(heard, (std::vector<std::string>{"a:{\"coins\":3}", "b:{\"coins\":3}"}));
}

}  // namespace
