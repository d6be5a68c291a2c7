// The small pieces around the action camera: the presets' ground helpers, the
// camera and animation mirrors, the constant spin and the desktop how-to line.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/input/InputSubsystem.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/components/Camera.h"
#include "engine/util/Config.h"
#include "game/core/PlayerSettings.h"
#include "game/weapon/AS_rotation.h"
#include "game/weapon/AnimationClone.h"
#include "game/weapon/CameraClone.h"
#include "game/weapon/actioncam/AP_FastHit.h"
#include "game/weapon/actioncam/AS_ActionCamera.h"
#include "game/weapon/actioncam/AS_ActionPreset.h"
#include "game/weapon/actioncam/HowTo.h"
#include "tests/support/BulletFixture.h"
#include "tests/support/TempDir.h"

namespace weapontest {
namespace {

using engine::Vector3;

// Checks the helpers around the action camera one at a time, in the live scene of the bullet range
// fixture. A test puts components on fresh objects, wires a copy to its source or presets to a
// camera, then runs frames, because the clones, the spin and the guide line work inside the
// engine's step. The preset ground helpers are plain calls and need no frame. The two guide line
// tests first point the engine at a temporary data folder, since the first showing is recorded on
// disk.
class ActionCameraPartsTest : public BulletRange {};

TEST_F(ActionCameraPartsTest, TerrainFloorLiftsAPointBuriedInTheTerrainToAMetreAbove) {
    // Without a terrain the point stands as given.
    EXPECT_EQ(AS_ActionPreset::PositionOnTerrain(Vector3(3, -5, 3)).point, Vector3(3, -5, 3));
    EXPECT_EQ(AS_ActionPreset::TerrainFloor(Vector3(3, -5, 3)), Vector3(3, -5, 3));

    // A flat terrain 10 m up over a 100 m square.
    engine::GameObject& land = scene().Create("Terrain");
    // The terrain grows from its corner, so half a side back makes it span -50 to 50 on x and z,
    // with the points tested below inside.
    land.transform().SetPosition(Vector3(-50, 0, -50));
    land.AddComponent<engine::TerrainCollider>(
        engine::TerrainCollider::Def{2, 2, std::vector<float>(4, 10.0f), {100, 100}});
    // No frame runs in this test, so the moved transform has to be handed to physics here, before
    // the queries look for the terrain.
    engine::Physics::SyncTransforms();
    EXPECT_NEAR(AS_ActionPreset::PositionOnTerrain(Vector3(3, 40, 3)).point.y, 10.0f, 1e-4f);
    // The lift depends on being under the surface, not on having a metre of clearance: 4 lies
    // below 10 and goes to 10 + 1 = 11, while 10.5 is only half a metre up and still stays.
    struct Case {
        float y;
        float floorY;
    };
    for (Case c : {Case{4.0f, 11.0f}, Case{10.5f, 10.5f}, Case{30.0f, 30.0f}})
        EXPECT_NEAR(AS_ActionPreset::TerrainFloor(Vector3(3, c.y, -7)).y, c.floorY, 1e-4f) << c.y;
    // Off the terrain's edge there is nothing below: the point is kept.
    EXPECT_FLOAT_EQ(AS_ActionPreset::TerrainFloor(Vector3(500, 4, 0)).y, 4.0f);
}

TEST_F(ActionCameraPartsTest, ARandomAreaStaysOnTheLevelWithinTheSize) {
    // Guards against a helper that returns the centre each time, which would pass the range checks
    // below.
    bool spread = false;
    for (int i = 0; i < 50; ++i) {
        const Vector3 p = AS_ActionPreset::GetRandomArea(Vector3(10, 2, -4), 3.0f);
        EXPECT_FLOAT_EQ(p.y, 2.0f);
        // The size is a reach to either side of the centre, not a full width: x may run from 7 to
        // 13 and z from -7 to -1.
        EXPECT_LE(std::abs(p.x - 10.0f), 3.0f);
        EXPECT_LE(std::abs(p.z + 4.0f), 3.0f);
        spread = spread || std::abs(p.x - 10.0f) > 1.0f;
    }
    EXPECT_TRUE(spread);
}

TEST_F(ActionCameraPartsTest, ACameraCloneFollowsItsSourceEveryPhysicsStep) {
    engine::GameObject& sourceObject = scene().Create("Source");
    auto& source = sourceObject.AddComponent<engine::Camera>();
    source.fieldOfView = 25.0f;
    source.cullingMask = 0x0F;
    engine::GameObject& copyObject = scene().Create("Copy");
    auto& copy = copyObject.AddComponent<engine::Camera>();
    auto& clone = copyObject.AddComponent<CameraClone>();
    clone.Source = &source;
    Frames(1);
    // The clone gives layer 10 a short cull distance on the copy, while layer 0 still reaches to
    // the far plane.
    EXPECT_FLOAT_EQ(copy.CullDistance(10), 15.0f);
    EXPECT_FLOAT_EQ(copy.CullDistance(0), copy.farClipPlane);

    for (bool copyFov : {false, true}) {
        clone.CopyFOV = copyFov;
        // The frame above ran with CopyFOV at its default, so each pass starts from 60, a value
        // that cannot be mistaken for the source's 25.
        copy.fieldOfView = 60.0f;
        sourceObject.transform().SetPosition(Vector3(4, 5, 6));
        sourceObject.transform().SetRotation(engine::math::Euler(10, 20, 0));
        Frames(1);
        EXPECT_FLOAT_EQ(copy.fieldOfView, copyFov ? 25.0f : 60.0f);
        // The mask, position and rotation are mirrored in both passes; CopyFOV governs the field
        // of view alone.
        EXPECT_EQ(copy.cullingMask, 0x0Fu);
        EXPECT_LT(engine::math::Distance(copyObject.transform().position(), Vector3(4, 5, 6)),
                  1e-4f);
        EXPECT_LT(engine::math::Angle(copyObject.transform().rotation(),
                                      sourceObject.transform().rotation()),
                  0.01f);
    }
}

TEST_F(ActionCameraPartsTest, AnAnimationClonePlaysTheClipItsSourcePlays) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "Wave";
    clip->AddPositionKey("", 0.0f, Vector3(0));
    clip->AddPositionKey("", 1.0f, Vector3(0, 1, 0));
    auto& source = scene().Create("Source").AddComponent<engine::Animation>();
    // With automatic play off on both sides, a playing mirror can only be the result of
    // source.Play() below.
    source.playAutomatically = false;
    source.clip = clip;
    auto& mirror = scene().Create("Mirror").AddComponent<engine::Animation>();
    mirror.playAutomatically = false;
    mirror.gameObject().AddComponent<AnimationClone>().Source = &source;
    Frames(1);
    // The test never gives the mirror a clip, so the same pointer here shows that the clone hands
    // it over before playback starts.
    EXPECT_EQ(mirror.clip, clip);
    EXPECT_FALSE(mirror.isPlaying());
    source.Play();
    Frames(1);
    EXPECT_TRUE(mirror.IsPlaying("Wave"));
}

TEST_F(ActionCameraPartsTest, ASpinTurnsByItsSpeedEveryFrameWhateverTheFrameLength) {
    engine::GameObject& top = scene().Create("Top");
    top.AddComponent<AS_rotation>().Speed = Vector3(0, 3, 0);
    // Twenty frames of 3 degrees make 60. The two runs last 0.1 s and 0.5 s, so a speed taken per
    // second would reach only 1.8 degrees.
    Frames(10, 0.01);
    Frames(10, 0.05);
    EXPECT_NEAR(top.transform().eulerAngles().y, 60.0f, 1e-3f);
}

TEST_F(ActionCameraPartsTest, HowToStepsFromRandomThroughEveryPresetAndBack) {
    testsupport::TempDir data("howto");
    eng.platform().SetDataFolder(data.path());
    engine::GameObject& rig = scene().Create("ActionCamera");
    auto& cam = rig.AddComponent<AS_ActionCamera>();
    std::vector<std::string> names;
    // The guide line shows a preset by the name of its object, which is why the objects carry the
    // expected words.
    for (const char* name : {"first", "second"}) {
        engine::GameObject& go = scene().Create(name);
        cam.ActionPresets.push_back(&go.AddComponent<AP_FastHit>());
    }
    auto& howTo = rig.AddComponent<HowTo>();
    Frames(1);
    const std::string lead = "Press B to choose the bullet camera: ";
    EXPECT_EQ(howTo.text(), lead + "a different one for every shot");
    // Two presets and the random choice make a cycle of three stops, so the fourth step lands on
    // the first preset again and leaves it fixed for the checks below.
    for (const char* expected : {"first", "second", "a different one for every shot", "first"}) {
        howTo.Next();
        EXPECT_EQ(howTo.text(), lead + expected);
    }
    EXPECT_FALSE(cam.RandomIndex);
    EXPECT_EQ(cam.GetPresets(), cam.ActionPresets[0].Get());

    // The controller's button steps it, and the line names that button while the
    // controller plays, the key again once the mouse moves.
    engine::InputSubsystem& input = eng.Get<engine::InputSubsystem>();
    const int back = static_cast<int>(engine::PadControl::Back);
    input.Feed(engine::RawInputEvent::PadButton(back, true));
    Frames(1);
    EXPECT_EQ(howTo.text(), "Press BACK to choose the bullet camera: second");
    // Letting the button go must not step again: the preset is still the second one when the mouse
    // brings the key's name back.
    input.Feed(engine::RawInputEvent::PadButton(back, false));
    input.Feed(engine::RawInputEvent::MouseMove(5, 5, 3, 0));
    Frames(1);
    EXPECT_EQ(howTo.text(), lead + "second");
}

// The guide line comes up by itself in the first hunt only; later hunts show it when
// the key is pressed. The first showing is remembered in the player's settings file.
TEST_F(ActionCameraPartsTest, HowToShowsItselfInTheFirstHuntOnly) {
    testsupport::TempDir data("howto");
    eng.platform().SetDataFolder(data.path());
    // Stands for one start of a hunt: a new camera rig and one frame in which the guide line
    // decides whether to show. The scene owns the component, so the returned pointer is only
    // borrowed.
    auto hunt = [&] {
        engine::GameObject& rig = scene().Create("ActionCamera");
        rig.AddComponent<AS_ActionCamera>();
        auto& howTo = rig.AddComponent<HowTo>();
        Frames(1);
        return &howTo;
    };
    HowTo* first = hunt();
    EXPECT_TRUE(first->showing());
    // The conversion to int drops a part frame, and the two extra frames cover that and the frame
    // that hides the line.
    Frames(static_cast<int>(first->ShowSeconds / kStep) + 2);
    EXPECT_FALSE(first->showing());
    PlayerSettings::FinishSaves();  // written off the frame
    auto saved = PlayerSettings::Load(PlayerSettings::PathIn(data.path()), PlayerSettings{});
    // Stops the test on a failed load, before value() is read.
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_TRUE(saved.value().actionCamera.howToShown);

    // The next start reads the file over its settings, as the game does.
    eng.config() = engine::Config();
    // The fresh config holds nothing from the first hunt, so the later one can learn of the first
    // showing only through the file.
    PlayerSettings::LayOver(eng.config(), data.path());
    HowTo* later = hunt();
    EXPECT_FALSE(later->showing());
    later->Next();
    EXPECT_TRUE(later->showing()) << "on the key";
}

}  // namespace
}  // namespace weapontest
