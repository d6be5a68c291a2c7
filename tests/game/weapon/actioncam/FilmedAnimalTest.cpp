// The action camera keeps clear of the animal it films: of its meshes while it lives,
// whichever preset films the shot, and of its corpse wherever that tumbles.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/components/MeshRenderer.h"
#include "engine/render/resources/Material.h"
#include "engine/render/tools/MeshBuilder.h"
#include "game/level/DamageManager.h"
#include "game/weapon/actioncam/AP_BulletFollowPreset.h"
#include "game/weapon/actioncam/AP_FastHit.h"
#include "game/weapon/actioncam/AP_HitSlowPreset.h"
#include "game/weapon/actioncam/AP_SlowHitPreset.h"
#include "game/weapon/actioncam/FilmedAnimal.h"
#include "tests/game/weapon/actioncam/ActionCameraFixture.h"

namespace weapontest {
namespace {

using engine::Vector3;

class FilmedAnimalTest : public ActionCameraTest {
protected:
    // A 4 m animal drawn by one mesh, with a receiver for the bullet: the camera keeps
    // 1.5 m x 4 / 2 from its surface.
    engine::GameObject& BigAnimal(const Vector3& at) {
        const Vector3 size(1.6f, 1.8f, 4.0f);
        engine::GameObject& animal = Box("Rhino", at, size);
        auto& look = animal.AddComponent<engine::MeshRenderer>();
        look.mesh = engine::MeshBuilder::Box(size);
        look.sharedMaterial = engine::Material::Create();
        return animal;
    }
};

float GapToBox(const engine::Bounds& b, const Vector3& p) {
    const Vector3 lo = b.min(), hi = b.max();
    const Vector3 q(std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y),
                    std::clamp(p.z, lo.z, hi.z));
    return engine::math::Distance(p, q);
}

TEST_F(FilmedAnimalTest, TheCameraKeepsClearOfTheAnimalItFilms) {
    Rig<AP_FastHit>();
    engine::GameObject& rhino = BigAnimal(Vector3(0, 0, 40));
    Frames(1);
    const struct {
        const char* where;
        Vector3 asked;
    } cases[] = {
        {"in its middle", Vector3(0, 0, 40)},
        {"in its flank", Vector3(0.5f, 0.2f, 41.0f)},
        {"brushing its side", Vector3(1.5f, 0, 40)},
        {"well away", Vector3(10, 0, 40)},
    };
    for (const auto& c : cases) {
        cam->ActionBullet(5.0f);
        cam->KeepClearOf(rhino);
        cam->SetPosition(c.asked, false);
        Frames(2);
        const FilmedAnimal& filmed = cam->filmedAnimal();
        ASSERT_TRUE(filmed.watching()) << c.where;
        EXPECT_NEAR(filmed.clearance(), 3.0f, 1e-4f);
        const Vector3 at = cam->transform().position();
        EXPECT_GE(GapToBox(filmed.box(), at), 3.0f - 1e-3f) << c.where;
        if (GapToBox(filmed.box(), c.asked) > 3.0f) {
            EXPECT_NEAR(engine::math::Distance(at, c.asked), 0.0f, 1e-3f) << c.where;
        }
        cam->ClearTarget();
        EXPECT_FALSE(cam->filmedAnimal().watching());
        Frames(1);
    }
}

TEST_F(FilmedAnimalTest, NoPresetDrawsAFrameFromCloserThanTheClearance) {
    // A preset places the camera at the hit in the middle of a physics step, after the
    // camera's own step kept it clear, and on a first shot its zero LengthMult puts it
    // at the very receiver: the frame drawn next must not see from inside.
    struct Case {
        const char* name;
        AS_ActionCamera& (ActionCameraTest::*rig)();
    };
    const Case cases[] = {
        {"bullet follow", &ActionCameraTest::Rig<AP_BulletFollowPreset>},
        {"fast hit", &ActionCameraTest::Rig<AP_FastHit>},
        {"hit slow", &ActionCameraTest::Rig<AP_HitSlowPreset>},
        {"slow hit", &ActionCameraTest::Rig<AP_SlowHitPreset>},
    };
    for (const Case& c : cases) {
        (this->*c.rig)();
        // As a camera starts: no film has ended yet to reset its LengthMult to 1.
        cam->LengthMult = 0.0f;
        cam->TimeDuration = 1e6f;
        engine::GameObject& rhino = BigAnimal(Vector3(0, 0, 150));
        const engine::Ref<engine::GameObject> bullet =
            &Fire(Vector3(0), kForward, {false, {}}).gameObject();
        float nearest = 1e9f;
        for (int i = 0; i < 900 && !(cam->HitTarget && !cam->InAction); ++i) {
            Frames(1);
            const FilmedAnimal& filmed = cam->filmedAnimal();
            if (ViewTaken() && filmed.watching())
                nearest = std::min(nearest, GapToBox(filmed.box(), cam->transform().position()));
        }
        EXPECT_EQ(hits.size(), 1u) << c.name;
        EXPECT_LT(nearest, 1e8f) << c.name << ": filmed";
        EXPECT_GE(nearest, 3.0f - 1e-3f) << c.name;

        hits.clear();
        for (engine::Ref<engine::GameObject> go :
             {engine::Ref(rhino), bullet, engine::Ref(cam->gameObject())})
            if (go) engine::Destroy(*go);
        Frames(1);
    }
}

TEST_F(FilmedAnimalTest, AfterTheKillItKeepsClearOfTheCorpseWhereverItTumbles) {
    Rig<AP_FastHit>();
    engine::GameObject& rhino = BigAnimal(Vector3(0, 0, 40));
    auto& damage = rhino.AddComponent<DamageManager>();
    damage.deadbody = {engine::Template("RhinoCorpse", [](engine::GameObject& root) {
        auto& look = root.AddComponent<engine::MeshRenderer>();
        look.mesh = engine::MeshBuilder::Box(Vector3(1.6f, 1.8f, 4.0f));
        look.sharedMaterial = engine::Material::Create();
    })};
    Frames(1);
    cam->ActionBullet(5.0f);
    cam->KeepClearOf(rhino);
    damage.ApplyDamage(1000, Vector3(0), 40.0f, 0);
    ASSERT_TRUE(damage.corpse());
    // The body rolls a length toward where the camera films from.
    damage.corpse()->transform().SetPosition(Vector3(0, 0, 35));
    cam->SetPosition(Vector3(0, 0, 31), false);
    Frames(2);
    const engine::Bounds body = damage.corpse()->GetComponent<engine::MeshRenderer>()->bounds();
    EXPECT_GE(GapToBox(body, cam->transform().position()), 3.0f - 1e-3f);
}

}  // namespace
}  // namespace weapontest
