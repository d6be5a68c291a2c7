#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/support/EngineFixture.h"

using namespace engine;
using enginetest::EngineTest;
using enginetest::Recorder;
using Calls = std::vector<std::string>;

namespace {

// Adds a second object from inside its own Start.
class Spawner : public Component {
public:
    explicit Spawner(Calls* l) : calls(l) {}
    Calls* calls;
    // The child's recorder writes to the same list, while the spawner itself records nothing. The
    // first entries are therefore the child's own.
    void Start() override {
        auto& child = GameObject::Create("Spawned");
        child.AddComponent<Recorder>(calls);
    }
};

// Destroys another object while the Update pass is running.
class Killer : public Component {
public:
    // A Ref turns false once its target is gone, so later updates do not try to destroy it again.
    Ref<GameObject> victim;
    void Update() override {
        if (victim) Destroy(*victim);
    }
};

// Runs a callback from its FixedUpdate.
class FixedCallback : public Component {
public:
    std::function<void()> onFixed;
    void FixedUpdate() override {
        if (onFixed) onFixed();
    }
};

}  // namespace

TEST_F(EngineTest, TourOfTheLifecycle) {
    auto& go = scene().Create("A");
    go.AddComponent<Recorder>(&calls);
    // Outside a build the component wakes at once.
    EXPECT_EQ(calls, (Calls{"A.Awake", "A.OnEnable"}));
    calls.clear();
    // With the fixed step as long as the frame, the frame holds exactly one FixedUpdate and the
    // list can be compared in full.
    Time::SetFixedDeltaTime(0.02f);
    eng.Frame(0.02);
    EXPECT_EQ(calls, (Calls{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
    calls.clear();
    go.SetActive(false);
    EXPECT_EQ(calls, (Calls{"A.OnDisable"}));
    calls.clear();
    Destroy(go);
    eng.Frame(0.02);
    // Inactive: no callbacks, but OnDestroy still runs since it once woke.
    EXPECT_EQ(calls, (Calls{"A.OnDestroy"}));
}

TEST_F(EngineTest, BuildScopeWakesAfterFieldsAreSet) {
    {
        World::BuildScope scope(eng.world());
        auto& go = scene().Create("B");
        // The recorder begins without a list. Had it woken here, its Awake would be missing from
        // the calls checked after the scope.
        auto& r = go.AddComponent<Recorder>(nullptr);
        EXPECT_TRUE(calls.empty());
        r.log = &calls;  // a field set by the builder after AddComponent
    }
    EXPECT_EQ(calls, (Calls{"B.Awake", "B.OnEnable"}));
}

TEST_F(EngineTest, CreationInsideCallbackStartsBeforeItsFirstUpdate) {
    scene().Create("S").AddComponent<Spawner>(&calls);
    eng.Frame(1.0 / 60);
    // Spawned during Start: woke at once and was started before the Update pass.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], "Spawned.Awake");
    EXPECT_EQ(calls[1], "Spawned.OnEnable");
    EXPECT_EQ(calls[2], "Spawned.Start");
}

TEST_F(EngineTest, InactiveObjectsWakeOnFirstActivation) {
    auto& parent = scene().Create("P");
    parent.SetActive(false);
    auto& child = scene().Create("C");
    // The child is active itself, but an inactive parent makes it inactive in the hierarchy. The
    // recorder added next therefore does not wake.
    child.transform().SetParent(&parent.transform());
    child.AddComponent<Recorder>(&calls);
    EXPECT_FALSE(child.activeInHierarchy());
    eng.Frame(1.0 / 60);
    EXPECT_TRUE(calls.empty());
    // Activating the parent wakes the child at once. Its Start waits for the next frame and comes
    // ahead of that frame's other callbacks.
    parent.SetActive(true);
    EXPECT_EQ(calls, (Calls{"C.Awake", "C.OnEnable"}));
    calls.clear();
    eng.Frame(1.0 / 60);
    EXPECT_EQ(calls.front(), "C.Start");
}

TEST_F(EngineTest, DestroyDuringUpdateKeepsIterationSafe) {
    auto& victim = scene().Create("V");
    victim.AddComponent<Recorder>(&calls);
    auto& killer = scene().Create("K").AddComponent<Killer>();
    // The killer destroys the victim from inside the Update pass, so the engine must not drop an
    // object from a list it is still walking.
    killer.victim = victim;
    Ref<GameObject> ref(victim);
    eng.Frame(1.0 / 60);
    // Still there for the rest of the frame (it updated), gone after it.
    EXPECT_FALSE(ref);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "V.OnDestroy"), calls.end());
}

TEST_F(EngineTest, RefIsFalseOnceTargetIsDestroyed) {
    auto& go = scene().Create("X");
    auto& rec = go.AddComponent<Recorder>(nullptr);
    Ref<GameObject> goRef(go);
    Ref<Recorder> compRef(rec);
    // A Ref to the base type made from a Ref to the component follows the same target, and both
    // turn false together.
    Ref<Component> baseRef = compRef;
    EXPECT_TRUE(goRef && compRef && baseRef);
    Destroy(rec);
    EXPECT_TRUE(compRef) << "destruction waits for the end of the frame";
    eng.Frame(0.01);
    EXPECT_FALSE(compRef);
    EXPECT_FALSE(baseRef);
    EXPECT_TRUE(goRef) << "destroying a component removes only the component";
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
    // A new object may reuse the slot; the old Ref must not see it.
    Destroy(go);
    eng.Frame(0.01);
    // If the new object takes the old one's place, the old Ref must still read false while a Ref
    // to the new one reads true.
    auto& fresh = scene().Create("Y");
    EXPECT_FALSE(goRef);
    EXPECT_TRUE(Ref<GameObject>(fresh));
}

TEST_F(EngineTest, DelayedDestroyUsesScaledTime) {
    auto& go = scene().Create("D");
    Ref<GameObject> ref(go);
    Destroy(go, 0.5f);
    Frames(20);  // 0.33 s
    EXPECT_TRUE(ref);
    Time::SetTimeScale(0.0f);
    Frames(60);
    EXPECT_TRUE(ref) << "paused time never reaches the delay";
    Time::SetTimeScale(1.0f);
    // The 60 paused frames count for nothing. These 20 bring the scaled time to 40/60, about 0.67
    // s, which is past the 0.5 s delay.
    Frames(20);
    EXPECT_FALSE(ref);
}

TEST_F(EngineTest, DisabledComponentSkipsUpdateAndStartsWhenEnabled) {
    auto& go = scene().Create("E");
    auto& r = go.AddComponent<Recorder>(&calls);
    // The component woke when it was added, but it is disabled before any frame has run, so its
    // Start is still due.
    r.SetEnabled(false);
    calls.clear();
    Frames(2);
    EXPECT_TRUE(calls.empty());
    r.SetEnabled(true);
    eng.Frame(1.0 / 60);
    // OnEnable comes straight from SetEnabled; the Start that was held back follows in the next
    // frame.
    EXPECT_EQ(calls[0], "E.OnEnable");
    EXPECT_EQ(calls[1], "E.Start");
}

TEST_F(EngineTest, FixedStepsFollowScaledTimeAndWritableStep) {
    scene().Create("F").AddComponent<Recorder>(&calls);
    auto fixedCount = [&] { return std::count(calls.begin(), calls.end(), "F.FixedUpdate"); };
    Time::SetFixedDeltaTime(0.02f);
    // A 0.1 s frame holds five steps of 0.02 s.
    eng.Frame(0.1);
    EXPECT_EQ(fixedCount(), 5);
    calls.clear();
    Time::SetTimeScale(0.0f);
    eng.Frame(0.1);
    EXPECT_EQ(fixedCount(), 0);
    Time::SetTimeScale(0.1f);
    Time::SetFixedDeltaTime(0.002f);  // slow motion keeps the step count per frame
    calls.clear();
    // At a tenth of the speed the frame covers 0.01 s of game time, and 0.01 / 0.002 is again five
    // steps. Left at 0.02 s, the step would be longer than the whole frame.
    eng.Frame(0.1);
    EXPECT_EQ(fixedCount(), 5);
}

TEST_F(EngineTest, ASlowMotionSwitchKeepsTheStepsPerRealSecond) {
    // Slow motion shortens the step with the time scale. What was left over from the
    // full-speed frames is real time already lived: it must not turn into dozens of
    // the new, short steps in the frame of the switch, wherever the switch happens.
    scene().Create("F").AddComponent<Recorder>(&calls);
    auto fixedCount = [&] { return std::count(calls.begin(), calls.end(), "F.FixedUpdate"); };
    struct Switch {
        const char* where;
        bool insideAStep;
    };
    for (const Switch& when : {Switch{"between frames", false}, Switch{"inside a step", true}}) {
        SCOPED_TRACE(when.where);
        Time::SetTimeScale(1.0f);
        Time::SetFixedDeltaTime(0.02f);
        eng.Frame(0.039);  // one step, 19 ms left over
        calls.clear();
        auto slow = [] {
            Time::SetTimeScale(0.02f);
            Time::SetFixedDeltaTime(0.02f * 0.02f);
        };
        if (when.insideAStep) {
            auto& trigger = scene().Create("Trigger").AddComponent<FixedCallback>();
            trigger.onFixed = [&trigger, slow] {
                slow();
                trigger.onFixed = nullptr;
            };
            eng.Frame(0.040);  // the first of these steps switches, 39 ms left over
        } else {
            slow();
        }
        int most = 0;
        for (int frame = 0; frame < 60; ++frame) {
            const auto before = fixedCount();
            eng.Frame(1.0 / 60.0);
            most = std::max(most, static_cast<int>(fixedCount() - before));
        }
        EXPECT_LE(most, 2);
        EXPECT_NEAR(static_cast<double>(fixedCount()), 50.0, 2.0);  // one real second
        calls.clear();
    }
}

TEST_F(EngineTest, SendMessageUpwardsReachesAncestorsThatAnswer) {
    struct Receiver : Component {
        int got = 0;
        bool OnMessage(std::string_view name, const std::any& arg) override {
            // Returning false means the message was not handled. SendMessageUpwards returns true
            // only if a receiver has answered.
            if (name != "ApplyDamage") return false;
            // The cast throws unless the argument is exactly an int, as the literal 7 sent below
            // is.
            got += std::any_cast<int>(arg);
            return true;
        }
    };
    auto& root = scene().Create("Root");
    auto& mid = scene().Create("Mid");
    auto& leaf = scene().Create("Leaf");
    mid.transform().SetParent(&root.transform());
    leaf.transform().SetParent(&mid.transform());
    auto& r1 = root.AddComponent<Receiver>();
    auto& r2 = leaf.AddComponent<Receiver>();
    // The message does not stop at the first receiver: the leaf takes it, the middle object has
    // none, and the root still gets it.
    EXPECT_TRUE(leaf.SendMessageUpwards("ApplyDamage", 7));
    EXPECT_EQ(r1.got, 7);
    EXPECT_EQ(r2.got, 7);
    EXPECT_FALSE(leaf.SendMessageUpwards("NobodyListens")) << "a receiver is optional";
}

TEST_F(EngineTest, HierarchyQueries) {
    struct Marker : Component {};
    auto& root = scene().Create("Animal");
    auto& body = scene().Create("Body");
    auto& head = scene().Create("Head");
    body.transform().SetParent(&root.transform());
    head.transform().SetParent(&body.transform());
    head.AddComponent<Marker>();
    // Find takes a path that starts below the object it is called on, while FindDeep takes a bare
    // name at any depth.
    EXPECT_EQ(root.transform().Find("Body/Head"), &head.transform());
    EXPECT_EQ(root.transform().FindDeep("Head"), &head.transform());
    EXPECT_NE(root.GetComponentInChildren<Marker>(), nullptr);
    // An inactive object is skipped in the search for components unless the caller passes true.
    head.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_NE(root.GetComponentInChildren<Marker>(true), nullptr);
    // The scene-wide Find accepts a path too, but here it begins with the root's own name.
    EXPECT_EQ(GameObject::Find("Animal/Body"), &body);
    root.SetTag("enemy");
    EXPECT_EQ(GameObject::FindWithTag("enemy"), &root);
}

namespace {
class Shape : public Component {};
class Round : public Shape {};
class Square final : public Shape {};
// Not a component: found through a cast all the same.
class Labelled {
public:
    virtual ~Labelled() = default;
};
class Tag final : public Component, public Labelled {};
}  // namespace

// Lookups by type remember what each pair of types answered: the answers must stay
// those of the class tree whatever order the types are first asked in.
TEST_F(EngineTest, ComponentsAreFoundByTheirOwnTypeAndEveryBase) {
    auto& a = scene().Create("A");
    auto& b = scene().Create("B");
    Round& round = a.AddComponent<Round>();
    Tag& tag = a.AddComponent<Tag>();
    Square& square = b.AddComponent<Square>();
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(a.GetComponent<Shape>(), &round);
        EXPECT_EQ(b.GetComponent<Shape>(), &square);
        EXPECT_EQ(a.GetComponent<Round>(), &round);
        EXPECT_EQ(b.GetComponent<Round>(), nullptr);
        EXPECT_EQ(a.GetComponent<Square>(), nullptr);
        EXPECT_EQ(a.GetComponent<Labelled>(), static_cast<Labelled*>(&tag));
        EXPECT_EQ(b.GetComponent<Labelled>(), nullptr);
        EXPECT_EQ(a.GetComponent<Transform>(), &a.transform());
        EXPECT_EQ(a.GetComponent<Component>(), &a.transform());
        std::vector<Shape*> shapes;
        a.GetComponents(shapes);
        b.GetComponents(shapes);
        EXPECT_EQ(shapes, (std::vector<Shape*>{&round, &square}));
    }
}
