// FindObjectOfType answers from the world's index of components; it must give what
// a walk over every object in order gives, whatever happened to the objects.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// A Derived must turn up when Base is asked for, while Other shares nothing with the two but
// Component.
class Base : public Component {};
class Derived : public Base {};
class Other : public Component {};

// The walk the index stands in for.
template <class T>
T* WalkFor(const World& world, bool includeInactive) {
    for (const auto& go : world.objects()) {
        // An object marked for destruction is skipped even when inactive ones are wanted, although
        // it may still be in the list.
        if (go->destroyRequested() || (!includeInactive && !go->activeInHierarchy())) continue;
        if (T* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
}

class FindObjectTest : public EngineTest {
protected:
    template <class T>
    void ExpectSameAsWalk(int step) {
        // Both settings are compared because the index could be right about active objects and
        // still misplace an inactive one. Comparing pointers also catches a hit of the right type
        // on the wrong object.
        for (bool inactive : {false, true})
            EXPECT_EQ(eng.world().FindObjectOfType<T>(inactive), WalkFor<T>(eng.world(), inactive))
                << "step " << step << (inactive ? " with inactive" : "");
    }
};

TEST_F(FindObjectTest, TheFirstMadeActiveObjectWinsAndABaseFindsItsDerived) {
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    Derived& bd = b.AddComponent<Derived>();
    Base& ab = a.AddComponent<Base>();  // added later, but on the earlier object
    EXPECT_EQ(FindObjectOfType<Base>(), &ab);
    EXPECT_EQ(FindObjectOfType<Derived>(), &bd);
    a.SetActive(false);
    // With a switched off, the search falls through to b, whose Derived counts as a Base.
    EXPECT_EQ(FindObjectOfType<Base>(), &bd);
    EXPECT_EQ(FindObjectOfType<Base>(true), &ab);
    a.SetActive(true);  // comes back first
    EXPECT_EQ(FindObjectOfType<Base>(), &ab);
    Destroy(ab);
    // Destroy only marks the component, so a frame has to run before it is really gone.
    Frames(1);
    EXPECT_EQ(FindObjectOfType<Base>(), &bd);
    EXPECT_EQ(FindObjectOfType<Other>(), nullptr);
}

// Random makes, adds, switches, parentings and destroys, checked after every one.
TEST_F(FindObjectTest, AgreesWithAWalkThroughRandomChanges) {
    // The fixed seed repeats the same sequence on each run, so a reported step can be reached
    // again.
    std::mt19937 rng(7);
    // Entries are never taken out. Once an object is destroyed its Ref is empty, so pick() can
    // give null with a filled list too, and the cases below check for that.
    std::vector<Ref<GameObject>> objects;
    auto pick = [&]() -> GameObject* {
        if (objects.empty()) return nullptr;
        return objects[std::uniform_int_distribution<size_t>(0, objects.size() - 1)(rng)].Get();
    };
    for (int step = 0; step < 1500; ++step) {
        GameObject* go = pick();
        switch (std::uniform_int_distribution<int>(0, 8)(rng)) {
            case 0:
            case 1:
                objects.emplace_back(&GameObject::Create("o" + std::to_string(step)));
                break;
            case 2:
                if (go) go->AddComponent<Base>();
                break;
            case 3:
                if (go) go->AddComponent<Derived>();
                break;
            case 4:
                if (go) go->AddComponent<Other>();
                break;
            case 5:
                if (go) go->SetActive(!go->activeSelf());
                break;
            case 6:
                // Being its own parent or moving under its own descendant would close a loop, so
                // both are ruled out. Parenting matters to the lookup because an inactive parent
                // makes the whole branch inactive.
                if (GameObject* parent = pick();
                    go && parent && parent != go && !parent->transform().IsChildOf(go->transform()))
                    go->transform().SetParent(&parent->transform(), false);
                break;
            case 7:
                if (go) {
                    // A Derived also answers to Base. The whole object goes only when this lookup
                    // finds neither.
                    if (Base* c = go->GetComponent<Base>())
                        Destroy(*c);
                    else
                        Destroy(*go);
                }
                break;
            case 8:
                Frames(1);  // the destroys are carried out
                break;
        }
        ExpectSameAsWalk<Base>(step);
        ExpectSameAsWalk<Derived>(step);
        ExpectSameAsWalk<Other>(step);
        // Later steps would build on the same mismatch and bury the step at which it first
        // appeared.
        if (HasFailure()) return;
    }
}

}  // namespace
