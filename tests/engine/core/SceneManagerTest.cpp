/*
 * Checks scene changes through the engine's scene manager: plain loads, refused loads, background
 * loads and the freeing of the old scene's objects. A load is only requested by the call and takes
 * effect when a frame runs, so the tests request, run a frame and then look. Ref handles turn
 * false once their object is destroyed, which lets a test watch objects across the change.
 */
#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

using namespace engine;
using enginetest::EngineTest;

class SceneManagerTest : public EngineTest {
protected:
    // The frame after LoadScene completes the load, so each test begins with Splash active and its
    // object present.
    void SetUp() override {
        eng.scenes().SetBuildList({
            {"Splash", [](Scene& s) { s.Create("SplashThing"); }},
            {"Menu", [](Scene& s) { s.Create("MenuThing"); }},
        });
        eng.scenes().LoadScene(0);
        eng.Frame(1.0 / 60);
    }
};

TEST_F(SceneManagerTest, ObjectsKeptAndDroppedAcrossLoads) {
    ASSERT_EQ(eng.scenes().activeSceneName(), "Splash");
    auto& kept = GameObject::Create("Keeper");
    DontDestroyOnLoad(kept);
    Ref<GameObject> keptRef(kept);
    Ref<GameObject> dropped(GameObject::Find("SplashThing"));
    ASSERT_TRUE(dropped);
    EXPECT_TRUE(eng.scenes().LoadScene("Menu"));
    EXPECT_TRUE(dropped) << "the load happens at the end of the frame";
    eng.Frame(1.0 / 60);
    EXPECT_EQ(eng.scenes().activeSceneName(), "Menu");
    EXPECT_EQ(eng.scenes().activeSceneIndex(), 1);
    EXPECT_FALSE(dropped);
    EXPECT_TRUE(keptRef);
    EXPECT_NE(GameObject::Find("MenuThing"), nullptr);
}

TEST_F(SceneManagerTest, UnknownScenesAreRefused) {
    EXPECT_FALSE(eng.scenes().LoadScene(7));
    EXPECT_FALSE(eng.scenes().LoadScene("Nowhere"));
    // The asynchronous form reports a refusal with a null operation, not with false.
    EXPECT_EQ(eng.scenes().LoadSceneAsync(-1), nullptr);
    eng.Frame(1.0 / 60);
    EXPECT_EQ(eng.scenes().activeSceneName(), "Splash");
}

TEST_F(SceneManagerTest, BackgroundLoadWithHeldActivation) {
    eng.scenes().SetBackgroundLoadFrames(3);
    auto op = eng.scenes().LoadSceneAsync("Menu");
    ASSERT_TRUE(op);
    op->allowSceneActivation = false;
    float last = op->progress;
    for (int i = 0; i < 10; ++i) {
        eng.Frame(1.0 / 60);
        EXPECT_GE(op->progress, last);
        last = op->progress;
    }
    // Ten frames are well past the three of the background load, so progress rests at 0.9 because
    // activation is held, not because loading is still under way.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(eng.scenes().activeSceneName(), "Splash");
    op->allowSceneActivation = true;
    eng.Frame(1.0 / 60);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(eng.scenes().activeSceneName(), "Menu");
}

TEST_F(SceneManagerTest, UnloadFreesChildrenCreatedAfterTheirRoot) {
    // The child comes later in the object list than its root, so freeing the root
    // first must not leave the unload reading the freed child.
    auto& root = GameObject::Create("Root");
    auto& child = GameObject::Create("Child");
    child.transform().SetParent(&root.transform());
    auto& grandchild = GameObject::Create("Grandchild");
    grandchild.transform().SetParent(&child.transform());
    // The handles are taken before the load, since the plain references dangle once the unload has
    // freed the objects.
    Ref<GameObject> refs[] = {root, child, grandchild};
    eng.scenes().LoadScene("Menu");
    eng.Frame(1.0 / 60);
    for (const auto& r : refs) EXPECT_FALSE(r);
    EXPECT_NE(GameObject::Find("MenuThing"), nullptr);
}
