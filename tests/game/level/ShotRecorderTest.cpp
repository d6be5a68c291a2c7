// The shot recorder on a small field: the bones it films are the field's animals' own,
// named before the first shot, whatever a hit has since hung below an animal.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/PhysicsLayersAndTags.h"
#include "game/level/ShotRecorder.h"
#include "tests/support/EngineFixture.h"

namespace {

class ShotRecorderTest : public enginetest::EngineTest {
protected:
    engine::GameObject& Animal(const char* name) {
        engine::GameObject& root = scene().Create(name);
        root.SetTag(Tags::Enemy);
        engine::GameObject* parent = &root;
        for (const char* bone : {"body", "neck", "head"}) {
            engine::GameObject& b = scene().Create(bone);
            b.transform().SetParent(&parent->transform(), false);
            parent = &b;
        }
        return root;
    }
};

TEST_F(ShotRecorderTest, ABloodSprayBelowAWoundedAnimalIsNoBone) {
    auto& recorder = scene().Create("Recorder").AddComponent<ShotRecorder>();
    engine::GameObject& lion = Animal("Lion");
    engine::GameObject& lioness = Animal("Lioness");
    engine::GameObject& eye = scene().Create("Eye");
    Frames(3);  // the level's first frames: the ring is made for the field
    recorder.NoteTrigger(scene().Create("Bullet"), eye.transform());
    const size_t clean = recorder.BytesPerSecond();

    // The first shot hit both, and each carries its spray (with its pieces) below it.
    for (engine::GameObject* animal : {&lion, &lioness}) {
        engine::GameObject& spray = scene().Create("BloodSpray");
        spray.transform().SetParent(&animal->transform(), false);
        for (int i = 0; i < 4; ++i)
            scene().Create("Piece").transform().SetParent(&spray.transform(), false);
    }
    recorder.NoteTrigger(scene().Create("Bullet"), eye.transform());
    EXPECT_EQ(recorder.BytesPerSecond(), clean);
}

}  // namespace
