// Weapon figures in a hunting-like scene (terrain, scenery, 9 animals): the CPU cost
// of firing a shot (bullet creation, first sweep, 2,000-step prediction through the
// path query), what 20 bullets in flight add to a physics step, and what a frame
// costs while the action camera has the view.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

#include "content/actioncam/ActionCameraRig.h"
#include "content/animals/AnimalTemplates.h"
#include "content/level/LayerMatrix.h"
#include "content/level/LevelLayout.h"
#include "content/level/Scenery.h"
#include "content/level/Terrain.h"
#include "content/level/TerrainShape.h"
#include "content/weapon/Rifles.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/components/Camera.h"
#include "engine/runtime/StandardSubsystems.h"
#include "engine/util/Log.h"
#include "game/core/EventManager.h"
#include "game/core/PhysicsLayersAndTags.h"
#include "game/weapon/AS_Bullet.h"
#include "game/weapon/actioncam/AS_ActionCamera.h"

namespace {

using engine::Vector3;

double ThreadCpuMicros() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) * 1e-3;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// The hunting scene's land with nine animals on the meadow before the player.
struct HuntingRange {
    engine::Engine eng;
    Vector3 eye{0.0f};

    HuntingRange() {
        engine::Log::SetLevel(engine::Log::Level::Error);
        engine::AddStandardSubsystems(eng);
        engine::Scene& scene = eng.scenes().activeScene();
        {
            engine::World::BuildScope build(eng.world());
            content::LayerMatrix::Apply();
            scene.Create("Events").AddComponent<EventManager>();
            const content::TerrainShape land(content::Place::For(0));
            content::Terrain::Create(scene, land);
            content::Scenery::Create(scene, land);
            const float px = land.place().vantage.x;
            const float pz = land.place().vantage.z;
            engine::GameObject& player = scene.Create("Player");
            player.SetTag(Tags::Player);
            player.transform().SetPosition({px, land.Height(px, pz), pz});
            eye = player.transform().position() + Vector3(0, content::LevelLayout::kEyeHeight, 0);
            const engine::Template& animal = content::AnimalTemplates::ForLevels().front();
            for (int i = 0; i < 9; ++i) {
                const float d = 60.0f + 18.0f * static_cast<float>(i);
                const float x = px + d * 0.72f + static_cast<float>(i % 3 - 1) * 9.0f;
                const float z = pz - d * 0.69f;
                engine::Instantiate(animal, {x, land.Height(x, z), z},
                                    engine::math::Euler(0.0f, 40.0f * static_cast<float>(i), 0.0f));
            }
        }
        for (int i = 0; i < 30; ++i) eng.Frame(0.02);  // animals land and settle
    }

    // A direction over the meadow: across the animals' spread, a little below the horizon.
    static Vector3 Aim(engine::RandomGenerator& rng) {
        const float yaw = 130.0f + rng.Range(-25.0f, 25.0f);
        const float pitch = rng.Range(1.0f, 6.0f);
        return engine::math::Euler(pitch, yaw, 0.0f) * engine::math::kForward;
    }

    AS_Bullet& Fire(const Vector3& direction) {
        engine::GameObject& go =
            engine::Instantiate(content::Rifles::BulletTemplate(), eye, engine::math::kIdentity);
        go.transform().SetForward(direction);
        return *go.GetComponent<AS_Bullet>();
    }
};

// Creating the bullet and its first frame's work (first sweep, prediction) as the
// frame of a shot runs it; the rest of that frame is the same with or without a shot.
void BM_ShotFrame(benchmark::State& state) {
    HuntingRange range;
    engine::RandomGenerator rng(7);
    std::vector<double> samples;
    int locked = 0;
    for (auto _ : state) {
        const Vector3 aim = HuntingRange::Aim(rng);
        const double t0 = ThreadCpuMicros();
        AS_Bullet& bullet = range.Fire(aim);
        range.eng.world().RunStarts();
        const double t1 = ThreadCpuMicros();
        samples.push_back(t1 - t0);
        state.SetIterationTime((t1 - t0) * 1e-6);
        if (bullet.lockedTarget()) ++locked;
        range.eng.world().DestroyImmediate(bullet.gameObject());
    }
    state.counters["p50_us"] = Percentile(samples, 0.50);
    state.counters["p99_us"] = Percentile(samples, 0.99);
    state.counters["locked_pct"] = 100.0 * locked / std::max<double>(1.0, samples.size());
}
BENCHMARK(BM_ShotFrame)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

// One frame with exactly one physics step, with `range(0)` bullets in flight.
void BM_StepWithBullets(benchmark::State& state) {
    HuntingRange range;
    engine::RandomGenerator rng(11);
    const int count = static_cast<int>(state.range(0));
    std::vector<engine::Ref<AS_Bullet>> flying;
    auto refill = [&] {
        for (auto& b : flying)
            if (b) range.eng.world().DestroyImmediate(b->gameObject());
        flying.clear();
        for (int i = 0; i < count; ++i) {
            // Over the meadow and rising a little, so they stay in the air for the run.
            Vector3 aim = HuntingRange::Aim(rng);
            aim.y = std::fabs(aim.y) * 0.3f + 0.02f;
            flying.emplace_back(&range.Fire(engine::math::Normalize(aim)));
        }
        range.eng.Frame(0.02);
    };
    std::vector<double> samples;
    int step = 0;
    for (auto _ : state) {
        if (step++ % 40 == 0) {
            state.PauseTiming();
            refill();
            state.ResumeTiming();
        }
        const double t0 = ThreadCpuMicros();
        range.eng.Frame(0.02);
        const double t1 = ThreadCpuMicros();
        samples.push_back(t1 - t0);
        state.SetIterationTime((t1 - t0) * 1e-6);
    }
    int alive = 0;
    for (auto& b : flying) alive += b ? 1 : 0;
    state.counters["p50_us"] = Percentile(samples, 0.50);
    state.counters["p99_us"] = Percentile(samples, 0.99);
    state.counters["in_flight_at_end"] = alive;
}
BENCHMARK(BM_StepWithBullets)
    ->Arg(0)
    ->Arg(20)
    ->UseManualTime()
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

// Frames of the hunting range seen by the player, and frames in which the action
// camera takes the view, follows an animal, casts its obstacle and ground rays and
// gives the view back, interleaved so both see the same scene and machine load.
// Time stays at normal speed, so both run the same physics steps.
void BM_ActionCameraFrame(benchmark::State& state) {
    HuntingRange range;
    engine::Scene& scene = range.eng.scenes().activeScene();
    engine::GameObject& eyeObject = scene.Create("Main Camera");
    eyeObject.SetTag(Tags::MainCamera);
    eyeObject.transform().SetPosition(range.eye);
    engine::RandomGenerator rng(3);
    eyeObject.transform().SetForward(HuntingRange::Aim(rng));
    auto& eye = eyeObject.AddComponent<engine::Camera>();
    eyeObject.AddComponent<engine::AudioListener>();
    // Its guide line would note its first showing in the player's own settings file.
    range.eng.config().Set("actionCamera.howToShown", true);
    AS_ActionCamera& cam = content::ActionCameraRig::Create(scene, eye);
    engine::GameObject* animal = engine::GameObject::FindWithTag(Tags::Enemy);
    for (int i = 0; i < 10; ++i) range.eng.Frame(1.0 / 60.0);

    std::vector<double> normal;
    std::vector<double> action;
    bool inAction = false;
    for (auto _ : state) {
        const double t0 = ThreadCpuMicros();
        if (inAction) {
            cam.ActionBullet(10.0f);
            cam.ObjectLookAt = animal;
            cam.Follow = true;
            cam.LengthMult = 0.2f;
        }
        range.eng.Frame(1.0 / 60.0);
        if (inAction) cam.ClearTarget();
        const double t1 = ThreadCpuMicros();
        (inAction ? action : normal).push_back(t1 - t0);
        state.SetIterationTime((t1 - t0) * 1e-6);
        inAction = !inAction;
    }
    state.counters["normal_p50_us"] = Percentile(normal, 0.50);
    state.counters["action_p50_us"] = Percentile(action, 0.50);
    state.counters["extra_p50_us"] = Percentile(action, 0.50) - Percentile(normal, 0.50);
}
BENCHMARK(BM_ActionCameraFrame)->UseManualTime()->Iterations(4000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
