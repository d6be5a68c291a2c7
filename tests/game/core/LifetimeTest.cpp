// The long-lived services of the first scene survive scene loads; copies that a later
// scene carries remove themselves and leave their objects alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameData.h"
#include "game/core/PersistableSO.h"
#include "tests/support/CoreFixture.h"

using coretest::CoreTest;
using coretest::WriteProgress;

namespace {

class LifetimeListener : public engine::Component {};

// Builds two scenes that each carry an event hub, an audio manager and a persister. Both
// persisters use the same file name but write into different GameData objects, so a test can tell
// from the values which of them has loaded.
class LifetimeTest : public CoreTest {
protected:
    void SetUp() override {
        // The builders run when their scene is loaded, not here, so they see the fixture's members
        // as they are at that moment.
        eng.scenes().SetBuildList({
            {"Splash",
             [this](engine::Scene& s) {
                 auto& services = s.Create("Services");
                 services.AddComponent<EventManager>();
                 services.AddComponent<AudioManager>();
                 auto& p = services.AddComponent<PersistableSO>();
                 p.persisterName = "ridgeline";
                 p.levelStatus = firstData;
                 p.objectsToPersist = {firstData};
                 // Belongs to the first scene and goes with it, unlike the services, which stay.
                 s.Create("SplashListener").AddComponent<LifetimeListener>();
             }},
            {"Menu",
             [this](engine::Scene& s) {
                 auto& copy = s.Create("MenuServices");
                 copy.AddComponent<EventManager>();
                 copy.AddComponent<AudioManager>();
                 auto& p = copy.AddComponent<PersistableSO>();
                 p.persisterName = "ridgeline";
                 p.levelStatus = copyData;
                 p.objectsToPersist = {copyData};
                 // An unrelated component on the same object: if a copy destroyed its whole object
                 // instead of itself, this one would be lost as well.
                 copy.AddComponent<LifetimeListener>();
             }},
        });
    }
    std::shared_ptr<GameData> firstData = std::make_shared<GameData>(GameData::Authored());
    std::shared_ptr<GameData> copyData = std::make_shared<GameData>(GameData::Authored());
};

TEST_F(LifetimeTest, LaterCopiesOfHubPersisterAndAudioManagerRemoveThemselves) {
    // The authored MaxPigs is 2, so finding 6 in firstData proves that the first persister has
    // read the file.
    WriteProgress(dir / "ridgeline_0.pso", R"({"MaxPigs":6})");
    eng.scenes().LoadScene(0);
    Frames(2);
    // The addresses are kept to compare after the second load: the instances must be the same
    // objects, not equal replacements.
    EventManager* hub = EventManager::Instance.Get();
    PersistableSO* persister = PersistableSO::Instance.Get();
    AudioManager* audio = AudioManager::instance.Get();
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(persister, nullptr);
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(firstData->MaxPigs, 6);

    std::vector<std::string> heard;
    // With no owner to tie it to a scene, this listener has to outlive the scene change; the next
    // one is owned by an object of the first scene and must not.
    hub->OnPigShoot.AddListener([&] { heard.push_back("no owner"); });
    hub->OnPigShoot.AddListener(
        engine::GameObject::Find("SplashListener")->GetComponent<LifetimeListener>(),
        [&] { heard.push_back("splash"); });

    // Changed between the two loads so that any further read shows: a loading copy would bring
    // copyData from 2 to 8, and a second load by the survivor would bring firstData from 6 to 8.
    WriteProgress(dir / "ridgeline_0.pso", R"({"MaxPigs":8})");
    eng.scenes().LoadScene("Menu");
    Frames(3);
    ASSERT_EQ(eng.scenes().activeSceneName(), "Menu");
    EXPECT_EQ(EventManager::Instance.Get(), hub);
    EXPECT_EQ(PersistableSO::Instance.Get(), persister);
    EXPECT_EQ(AudioManager::instance.Get(), audio);
    EXPECT_EQ(copyData->MaxPigs, 2) << "the copy neither loads";
    EXPECT_EQ(firstData->MaxPigs, 6) << "and nothing reloads later";

    engine::GameObject* copy = engine::GameObject::Find("MenuServices");
    ASSERT_NE(copy, nullptr) << "only the components go";
    EXPECT_EQ(copy->GetComponent<EventManager>(), nullptr);
    EXPECT_EQ(copy->GetComponent<PersistableSO>(), nullptr);
    EXPECT_EQ(copy->GetComponent<AudioManager>(), nullptr);
    // Together with the three null checks above, this shows that each copy took away its own
    // component and nothing more.
    EXPECT_NE(copy->GetComponent<LifetimeListener>(), nullptr);

    hub->OnPigShoot.Invoke();
    EXPECT_EQ(heard, (std::vector<std::string>{"no owner"}))
        << "the listener of the unloaded scene is skipped";
}

}  // namespace
