// Physics figures on a reference hunting scene, each beside the same work done with
// Bullet's plain API on an identical world: one 40 m all-hits ray, the bullet's
// 2,000-segment path prediction, and one physics step with nine walking animals.
// Run it and read the table at the end (medians of the repetitions).
#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"

namespace {

using engine::Vector3;

// --- The reference scene, described once and built twice ------------------------

constexpr int kSamples = 257;
constexpr float kSize = 1024.0f;
// 257 samples leave 256 gaps, so neighbouring samples are 1024 / 256 = 4 m apart.
constexpr float kCell = kSize / (kSamples - 1);
constexpr float kOrigin = -kSize / 2;  // the grid spans -512 … 512 on x and z

// The weights 0.6 and 0.4 add up to 1, so the ground stays within -12 and 12 m. It uses no random
// numbers, so the ground does not depend on the seed.
float Relief(float x, float z) {
    return 12.0f * (0.6f * std::sin(x * 0.011f) * std::cos(z * 0.013f) +
                    0.4f * std::sin(x * 0.031f + 1.3f) * std::sin(z * 0.027f + 0.7f));
}

// One static obstacle, whose size is read according to box. A trunk's height includes both round
// caps, and pos is the centre of the shape, not its foot. The yaw is in degrees.
struct Prop {
    bool box;
    Vector3 pos;
    Vector3 size;  // box size, or (radius, height, -) of a trunk
    float yaw;
};
// One collider of an animal, a sphere or an upright capsule. The height is filled in for spheres
// too, but both scenes read it for capsules alone.
struct Part {
    bool sphere;
    Vector3 local;
    float radius, height;
};

// The input both worlds are built from, and the rays and path both are queried with. The heights
// must be filled first, because Height() reads them to place everything that follows.
struct SceneData {
    std::vector<float> heights;
    std::vector<Prop> props;
    std::vector<Part> parts;  // one animal's twelve parts, relative to its root
    std::vector<Vector3> animals;
    std::vector<Vector3> crates;
    std::vector<std::pair<Vector3, Vector3>> rays;  // 40 m look-ahead rays: origin, direction
    std::vector<Vector3> path;                      // 2,001 points of a shot from a hilltop

    SceneData() {
        // A fixed seed repeats the scene from run to run of the same build. Every draw advances
        // the generator, so adding one shifts all the values after it. Both worlds read the stored
        // results instead of drawing again, so they agree even where a compiler is free to choose
        // the order of several draws in one argument list.
        std::mt19937 rng(1234);
        std::uniform_real_distribution<float> u(0.0f, 1.0f);
        heights.resize(static_cast<size_t>(kSamples * kSamples));
        // Stored row by row with x running fastest: sample (x, z) is at z * kSamples + x. Height()
        // and the search for the hilltop below rely on this layout.
        for (int z = 0; z < kSamples; ++z)
            for (int x = 0; x < kSamples; ++x)
                heights[static_cast<size_t>(z * kSamples + x)] =
                    Relief(kOrigin + x * kCell, kOrigin + z * kCell);
        for (int i = 0; i < 300; ++i) {
            Prop p;
            p.box = i % 2 == 0;
            const float x = (u(rng) - 0.5f) * 900.0f, z = (u(rng) - 0.5f) * 900.0f;
            // Boxes are 1 to 4 m wide and deep and 1 to 3 m high; trunks have a radius of 0.2 to
            // 0.5 m and stand 4 to 10 m tall.
            p.size = p.box ? Vector3(1 + 3 * u(rng), 1 + 2 * u(rng), 1 + 3 * u(rng))
                           : Vector3(0.2f + 0.3f * u(rng), 4 + 6 * u(rng), 0);
            // Colliders are centred on their position, so half the height is added to the ground:
            // a box 2 m high on ground at 5 m is placed at 6 m.
            p.pos = {x, Height(x, z) + (p.box ? p.size.y * 0.5f : p.size.y * 0.5f), z};
            p.yaw = u(rng) * 360.0f;
            props.push_back(p);
        }
        // Odd parts are spheres and even ones capsules, six of each. A capsule may come out
        // shorter than its two caps, for example 0.3 m high with a radius of 0.18 m, which is why
        // the plain scene clamps the cylinder length at zero.
        for (int k = 0; k < 12; ++k) {
            const bool s = k % 2 == 1;
            parts.push_back({s,
                             {(u(rng) - 0.5f) * 0.8f, 0.4f + u(rng) * 1.0f, (u(rng) - 0.5f) * 1.6f},
                             0.08f + 0.1f * u(rng),
                             0.3f + 0.3f * u(rng)});
        }
        // The animals stand in a row from x = -60 to 60, 15 m apart, starting 0.1 m above the
        // ground so that they do not begin inside it.
        for (int i = 0; i < 9; ++i) {
            const float x = -60.0f + 15.0f * i, z = 20.0f;
            animals.push_back({x, Height(x, z) + 0.1f, z});
        }
        // Crates are 0.6 m cubes with their centres 1 m up, so each drops about 0.7 m while the
        // scene settles.
        for (int i = 0; i < 20; ++i) {
            const float x = -50.0f + 5.0f * i, z = -30.0f;
            crates.push_back({x, Height(x, z) + 1.0f, z});
        }
        // The ray benchmarks wrap their index with & 1023, which needs exactly this power of two;
        // another count needs another mask. The rays start 1.5 m above ground and run nearly
        // level, with a slope between -0.03 and 0.01 before normalizing.
        for (int i = 0; i < 1024; ++i) {
            const float x = (u(rng) - 0.5f) * 800.0f, z = (u(rng) - 0.5f) * 800.0f;
            const float a = u(rng) * 6.2832f;
            rays.push_back({{x, Height(x, z) + 1.5f, z},
                            engine::math::Normalize(
                                Vector3(std::cos(a), -0.03f + 0.04f * u(rng), std::sin(a)))});
        }
        // The bullet's prediction: 790 m/s, one metre per step, from the
        // highest sample towards the middle of the map, aimed at the ground 500 m out:
        // the path passes over hills, meets the ground and goes on below it.
        size_t top = 0;
        // The strict comparison keeps the first of equally high samples.
        for (size_t i = 0; i < heights.size(); ++i)
            if (heights[i] > heights[top]) top = i;
        const float tx = kOrigin + static_cast<float>(top % kSamples) * kCell;
        const float tz = kOrigin + static_cast<float>(top / kSamples) * kCell;
        Vector3 p(tx, heights[top] + 1.7f, tz);
        // The map's middle is at x = z = 0, so the negated position points there. This needs a
        // hilltop away from the middle, since a zero vector has no direction.
        const Vector3 flat = engine::math::Normalize(Vector3(-tx, 0, -tz));
        const Vector3 aim = p + flat * 500.0f;
        Vector3 v =
            engine::math::Normalize(Vector3(aim.x, Height(aim.x, aim.z), aim.z) - p) * 790.0f;
        const Vector3 g(0, -9.81f, 0);
        // At 790 m/s this step covers one metre. The 2,000 steps last about 2.53 s, in which
        // gravity pulls the path some 31 m below the straight line. The map's diagonal is about
        // 1,448 m, so the path also runs out past its edge.
        const float dt = 1.0f / 790.0f;
        path.push_back(p);
        for (int i = 0; i < 2000; ++i) {
            // The position moves with the velocity from before this step plus half of g dt², and
            // the velocity changes afterwards. In this order the points lie on the exact parabola,
            // apart from rounding.
            p = p + v * dt + 0.5f * g * dt * dt;
            v += g * dt;
            path.push_back(p);
        }
    }
    // Bilinear is close enough for placing things; they settle on the real ground.
    float Height(float x, float z) const {
        // Positions off the map take the height at its edge. Stopping at 255.999 instead of 256
        // keeps ix + 1 and iz + 1 within the grid. For x = 2 the value is 514 / 4 = 128.5: column
        // 128, blended half and half with column 129.
        const float fx = std::clamp((x - kOrigin) / kCell, 0.0f, kSamples - 1.001f);
        const float fz = std::clamp((z - kOrigin) / kCell, 0.0f, kSamples - 1.001f);
        const int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
        const float a = fx - ix, b = fz - iz;
        auto h = [&](int cx, int cz) { return heights[static_cast<size_t>(cz * kSamples + cx)]; };
        return (h(ix, iz) * (1 - a) + h(ix + 1, iz) * a) * (1 - b) +
               (h(ix, iz + 1) * (1 - a) + h(ix + 1, iz + 1) * a) * b;
    }
};

// Built at the first call and shared from then on, so both scenes and all queries see the same
// numbers.
const SceneData& Data() {
    static SceneData d;
    return d;
}

// --- Our layer ---------------------------------------------------------------------

struct OurScene {
    engine::Engine eng;
    std::vector<engine::CharacterController*> walkers;
    std::vector<engine::Rigidbody*> crates;

    OurScene() {
        const SceneData& d = Data();
        auto& scene = eng.scenes().activeScene();
        auto& ground = scene.Create("Ground");
        // The terrain object is placed at the grid's low corner, so its 1,024 m reach from -512 to
        // 512. The plain scene places its heightfield by the middle instead.
        ground.transform().SetPosition({kOrigin, 0, kOrigin});
        ground.AddComponent<engine::TerrainCollider>(
            engine::TerrainCollider::Def{kSamples, kSamples, d.heights, {kSize, kSize}});
        for (const Prop& p : d.props) {
            auto& go = scene.Create(p.box ? "Rock" : "Tree");
            go.transform().SetPosition(p.pos);
            go.transform().SetEulerAngles({0, p.yaw, 0});
            if (p.box)
                go.AddComponent<engine::BoxCollider>(engine::BoxCollider::Def{.size = p.size});
            else
                go.AddComponent<engine::CapsuleCollider>(
                    engine::CapsuleCollider::Def{.radius = p.size.x, .height = p.size.y});
        }
        for (const Vector3& a : d.animals) {
            auto& root = scene.Create("Animal");
            root.transform().SetPosition(a);
            // The capsule is 2 m high with its centre 1 m above the root, so the root sits at the
            // animal's feet.
            walkers.push_back(
                &root.AddComponent<engine::CharacterController>(engine::CharacterController::Def{
                    .center = {0, 1, 0}, .radius = 0.5f, .height = 2.0f}));
            for (const Part& part : d.parts) {
                auto& bone = scene.Create("Bone");
                // Bones hang from the root and follow it when the controller moves; the plain
                // scene has to move them by hand.
                bone.transform().SetParent(&root.transform(), false);
                bone.transform().SetLocalPosition(part.local);
                if (part.sphere)
                    bone.AddComponent<engine::SphereCollider>(
                        engine::SphereCollider::Def{.radius = part.radius});
                else
                    bone.AddComponent<engine::CapsuleCollider>(
                        engine::CapsuleCollider::Def{.radius = part.radius, .height = part.height});
            }
        }
        for (const Vector3& c : d.crates) {
            auto& go = scene.Create("Crate");
            go.transform().SetPosition(c);
            go.AddComponent<engine::BoxCollider>(
                engine::BoxCollider::Def{.size = {0.6f, 0.6f, 0.6f}});
            crates.push_back(&go.AddComponent<engine::Rigidbody>());
        }
        // Passing tick 0 each time holds each animal's heading still, so during settling they head
        // straight on, not round a circle. The plain scene settles with the same calls.
        for (int i = 0; i < 300; ++i) Step(0);  // crates settle and fall asleep
    }
    engine::PhysicsWorld& world() { return eng.Get<engine::PhysicsWorld>(); }
    int Step(long tick) {
        // Each animal walks its own circle, pressed onto the ground.
        for (size_t i = 0; i < walkers.size(); ++i) {
            // Each tick turns the heading by 0.01 radians and moves 0.1 m, which makes a circle of
            // about 10 m radius, closed after some 628 ticks where nothing blocks the way. Adding
            // i starts each animal in another direction.
            const float a = 0.01f * static_cast<float>(tick) + static_cast<float>(i);
            walkers[i]->Move(Vector3(std::cos(a) * 0.1f, -0.2f, std::sin(a) * 0.1f));
        }
        world().FixedStep(0.02f);
        return 0;
    }
};

// Built once and kept, so the benchmarks share it and each finds the walkers and crates where the
// previous one left them.
OurScene& Ours() {
    static OurScene s;
    return s;
}

// --- Plain Bullet ------------------------------------------------------------------

struct PlainScene {
    // Members are constructed in the order they are declared: the dispatcher takes the address of
    // the configuration, and the world takes all four. Keep that order.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btCollisionObject*> walkers;
    std::vector<std::vector<btCollisionObject*>> bones;
    std::unique_ptr<btCapsuleShape> walkerShape;
    std::vector<float> heights;

    // Puts an object in the static group and masks that group out, so terrain, props, walkers and
    // bones form no contact pairs with each other, while crates still collide with them. Rays and
    // sweeps use the default group and still find them. The vector owns the object and the
    // returned pointer stays valid as it grows; the shape remains the caller's and must outlive
    // the object.
    btCollisionObject* Add(btCollisionShape* s, const btTransform& t, int flags) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(s);
        o->setWorldTransform(t);
        o->setCollisionFlags(flags);
        world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        objects.push_back(std::move(o));
        return objects.back().get();
    }
    static btTransform At(const Vector3& p, float yawDeg = 0) {
        btTransform t;
        t.setIdentity();
        t.setOrigin(btVector3(p.x, p.y, p.z));
        t.setRotation(btQuaternion(btVector3(0, 1, 0), yawDeg * 3.14159265f / 180.0f));
        return t;
    }

    PlainScene() {
        const SceneData& d = Data();
        world.setGravity(btVector3(0, -9.81f, 0));
        // The heightfield shape keeps a pointer to these floats instead of copying them, so the
        // vector must not be resized or freed while the shape is in use.
        heights = d.heights;
        const auto [mn, mx] = std::minmax_element(heights.begin(), heights.end());
        auto hf = std::make_unique<btHeightfieldTerrainShape>(kSamples, kSamples, heights.data(),
                                                              *mn, *mx, 1, false);
        // Bullet spaces height samples one unit apart, so x and z are stretched to the 4 m cell.
        // The heights are already in metres.
        hf->setLocalScaling(btVector3(kCell, 1, kCell));
        // Bullet centres a heightfield between its lowest and highest values. Raising the object
        // by that midpoint puts the samples back at their true heights: with -10 and 11 it sits at
        // 0.5.
        Add(hf.get(), At({0, (*mn + *mx) * 0.5f, 0}), btCollisionObject::CF_STATIC_OBJECT);
        shapes.push_back(std::move(hf));
        for (const Prop& p : d.props) {
            std::unique_ptr<btCollisionShape> s;
            // Bullet takes half sizes for a box and, for a capsule, the cylinder's length without
            // its caps: a trunk of radius 0.3 and height 6 becomes a cylinder of 5.4.
            if (p.box)
                s = std::make_unique<btBoxShape>(btVector3(p.size.x, p.size.y, p.size.z) * 0.5f);
            else
                s = std::make_unique<btCapsuleShape>(p.size.x,
                                                     std::max(0.0f, p.size.y - 2 * p.size.x));
            Add(s.get(), At(p.pos, p.yaw), btCollisionObject::CF_STATIC_OBJECT);
            shapes.push_back(std::move(s));
        }
        // A 1 m cylinder with two 0.5 m caps gives the same 2 m capsule as our controller. All
        // nine walkers share it, and Step() sweeps with it too.
        walkerShape = std::make_unique<btCapsuleShape>(0.5f, 1.0f);
        for (const Vector3& a : d.animals) {
            auto* w = Add(walkerShape.get(), At(a + Vector3(0, 1, 0)),
                          btCollisionObject::CF_KINEMATIC_OBJECT);
            w->setActivationState(DISABLE_DEACTIVATION);
            walkers.push_back(w);
            // Each walker gets its own list at the same index, with bones in the order of parts.
            // Step() pairs them by these indices.
            bones.emplace_back();
            for (const Part& part : d.parts) {
                std::unique_ptr<btCollisionShape> s;
                if (part.sphere)
                    s = std::make_unique<btSphereShape>(part.radius);
                else
                    s = std::make_unique<btCapsuleShape>(
                        part.radius, std::max(0.0f, part.height - 2 * part.radius));
                bones.back().push_back(
                    Add(s.get(), At(a + part.local), btCollisionObject::CF_STATIC_OBJECT));
                // The shape moves into the vector after Add() has taken its raw pointer; the other
                // way round, s.get() would be null.
                shapes.push_back(std::move(s));
            }
        }
        auto crate = std::make_unique<btBoxShape>(btVector3(0.3f, 0.3f, 0.3f));
        for (const Vector3& c : d.crates) {
            btVector3 inertia;
            // The body needs a rotational inertia that matches its mass and shape; with zero
            // inertia a crate could slide but not tumble.
            crate->calculateLocalInertia(1.0f, inertia);
            auto body = std::make_unique<btRigidBody>(1.0f, nullptr, crate.get(), inertia);
            body->setWorldTransform(At(c));
            world.addRigidBody(body.get());
            objects.push_back(std::move(body));
        }
        shapes.push_back(std::move(crate));
        for (int i = 0; i < 300; ++i) Step(0);
    }
    // The same walk: three sweeps per animal (up, along, down), its bones follow.
    void Step(long tick) {
        for (size_t i = 0; i < walkers.size(); ++i) {
            const float a = 0.01f * static_cast<float>(tick) + static_cast<float>(i);
            btTransform t = walkers[i]->getWorldTransform();
            // Up 0.3 m, along 0.1 m, down 0.5 m: with nothing in the way the capsule ends 0.2 m
            // lower, the same drop our layer asks of Move(). Lifting first lets it pass over small
            // steps.
            const btVector3 moves[3] = {btVector3(0, 0.3f, 0),
                                        btVector3(std::cos(a) * 0.1f, 0, std::sin(a) * 0.1f),
                                        btVector3(0, -0.5f, 0)};
            for (const btVector3& m : moves) {
                btTransform to = t;
                to.setOrigin(t.getOrigin() + m);
                btCollisionWorld::ClosestConvexResultCallback cb(t.getOrigin(), to.getOrigin());
                world.convexSweepTest(walkerShape.get(), t, to, cb);
                // Each sweep starts where the last one ended and stops at the first hit. A down
                // sweep that hits at fraction 0.4 lowers the capsule by 0.2 m.
                t.setOrigin(
                    t.getOrigin().lerp(to.getOrigin(), cb.hasHit() ? cb.m_closestHitFraction : 1));
            }
            walkers[i]->setWorldTransform(t);
            // The walker's transform is at the capsule's centre, 1 m above the feet, while the
            // parts are measured from the feet.
            const btVector3 shift = t.getOrigin() - btVector3(0, 1, 0);
            const SceneData& d = Data();
            for (size_t k = 0; k < bones[i].size(); ++k) {
                btTransform bt = bones[i][k]->getWorldTransform();
                bt.setOrigin(shift +
                             btVector3(d.parts[k].local.x, d.parts[k].local.y, d.parts[k].local.z));
                bones[i][k]->setWorldTransform(bt);
                // Moving a transform does not move the object's box in the broadphase. Updating it
                // here lets the animals later in this loop sweep against the bone's new place.
                world.updateSingleAabb(bones[i][k]);
            }
        }
        // With zero substeps allowed, Bullet makes one step of exactly the given time and does not
        // split or save up time, which matches a single FixedStep(0.02).
        world.stepSimulation(0.02f, 0, 0.02f);
    }
};

PlainScene& Plain() {
    static PlainScene s;
    return s;
}

// --- Benchmarks --------------------------------------------------------------------

void BM_RaycastAll40m_Ours(benchmark::State& state) {
    OurScene& s = Ours();
    const auto& rays = Data().rays;
    // Kept outside the loop, so its storage can be used again from ray to ray.
    std::vector<engine::RaycastHit> hits;
    size_t i = 0, total = 0;
    for (auto _ : state) {
        const auto& r = rays[i++ & 1023];
        total += static_cast<size_t>(engine::Physics::RaycastAll(r.first, r.second, hits, 40.0f));
    }
    benchmark::DoNotOptimize(total);
    // Shown for both layers, so a reader can see whether the two times cover a similar number of
    // hits.
    state.counters["hits_per_ray"] =
        static_cast<double>(total) / static_cast<double>(state.iterations());
    (void)s;
}
BENCHMARK(BM_RaycastAll40m_Ours)->Unit(benchmark::kMicrosecond);

void BM_RaycastAll40m_Plain(benchmark::State& state) {
    PlainScene& s = Plain();
    const auto& rays = Data().rays;
    size_t i = 0, total = 0;
    for (auto _ : state) {
        const auto& r = rays[i++ & 1023];
        const btVector3 from(r.first.x, r.first.y, r.first.z);
        const btVector3 to = from + btVector3(r.second.x, r.second.y, r.second.z) * 40.0f;
        // The callback collects hits in its own arrays, so each ray needs a fresh one; building it
        // is part of the timed cost.
        btCollisionWorld::AllHitsRayResultCallback cb(from, to);
        s.world.rayTest(from, to, cb);
        total += static_cast<size_t>(cb.m_collisionObjects.size());
    }
    benchmark::DoNotOptimize(total);
    state.counters["hits_per_ray"] =
        static_cast<double>(total) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastAll40m_Plain)->Unit(benchmark::kMicrosecond);

void BM_PathQuery2000_Ours(benchmark::State& state) {
    // The query names no scene, so this call is here to make sure it has been built.
    Ours();
    const auto& path = Data().path;
    size_t hits = 0;
    for (auto _ : state) {
        engine::Physics::PathQuery(path, [&](int, std::span<const engine::RaycastHit> h) {
            hits += h.size();
            return true;
        });
    }
    benchmark::DoNotOptimize(hits);
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PathQuery2000_Ours)->Unit(benchmark::kMicrosecond);

// The same 2,000 segments cast one by one through our layer, for comparison.
void BM_PathSegments2000_OursOneByOne(benchmark::State& state) {
    Ours();
    const auto& path = Data().path;
    std::vector<engine::RaycastHit> h;
    size_t hits = 0;
    for (auto _ : state)
        for (size_t i = 0; i + 1 < path.size(); ++i)
            hits += static_cast<size_t>(engine::Physics::RaycastAll(
                path[i], path[i + 1] - path[i], h, glm::length(path[i + 1] - path[i])));
    benchmark::DoNotOptimize(hits);
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PathSegments2000_OursOneByOne)->Unit(benchmark::kMicrosecond);

void BM_PathQuery2000_Plain(benchmark::State& state) {
    PlainScene& s = Plain();
    const auto& path = Data().path;
    size_t hits = 0;
    for (auto _ : state)
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            const btVector3 from(path[i].x, path[i].y, path[i].z),
                to(path[i + 1].x, path[i + 1].y, path[i + 1].z);
            btCollisionWorld::AllHitsRayResultCallback cb(from, to);
            s.world.rayTest(from, to, cb);
            hits += static_cast<size_t>(cb.m_collisionObjects.size());
        }
    benchmark::DoNotOptimize(hits);
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PathQuery2000_Plain)->Unit(benchmark::kMicrosecond);

void BM_Step9Walkers20Bodies_Ours(benchmark::State& state) {
    OurScene& s = Ours();
    // The tick starts over whenever the benchmark function is called again, but the scene does
    // not, so walkers continue from their last positions.
    long tick = 0;
    for (auto _ : state) s.Step(++tick);
    // Tells how many of the 20 crates were at rest at the end; sleeping bodies make the step
    // cheaper.
    int asleep = 0;
    for (auto* rb : s.crates) asleep += rb->IsSleeping() ? 1 : 0;
    state.counters["crates_asleep"] = asleep;
}
BENCHMARK(BM_Step9Walkers20Bodies_Ours)->Unit(benchmark::kMicrosecond);

// The two halves of the step above: the nine moves, and the simulation step.
void BM_Walk9_Ours(benchmark::State& state) {
    OurScene& s = Ours();
    long tick = 0;
    for (auto _ : state) {
        ++tick;
        for (size_t i = 0; i < s.walkers.size(); ++i) {
            // Repeats the walk in OurScene::Step(), so the two must change together for this to
            // remain half of that benchmark.
            const float a = 0.01f * static_cast<float>(tick) + static_cast<float>(i);
            s.walkers[i]->Move(Vector3(std::cos(a) * 0.1f, -0.2f, std::sin(a) * 0.1f));
        }
        // The step is not timed but still runs, so that the moves meet a world that advances as it
        // does in the full benchmark.
        state.PauseTiming();
        s.world().FixedStep(0.02f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Walk9_Ours)->Unit(benchmark::kMicrosecond);

void BM_Step9Walkers20Bodies_Plain(benchmark::State& state) {
    PlainScene& s = Plain();
    long tick = 0;
    for (auto _ : state) s.Step(++tick);
}
BENCHMARK(BM_Step9Walkers20Bodies_Plain)->Unit(benchmark::kMicrosecond);

// --- The table -----------------------------------------------------------------------

class Collector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> median, mean;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // The bare function name, without arguments or repetition suffixes. The table looks
            // times up by the same text, so a renamed benchmark must be renamed there too.
            const std::string name = r.run_name.function_name;
            // The table's heading says microseconds, so every benchmark listed in it has to be
            // registered with kMicrosecond.
            const double us = r.GetAdjustedRealTime();  // in the benchmark's unit (µs)
            if (r.aggregate_name == "median") median[name] = us;
            if (r.aggregate_name == "mean") mean[name] = us;
            // Without repetitions no aggregates are made, and the single run stands in for the
            // mean. With them, a mean that arrives later replaces it.
            if (r.aggregate_name.empty() && !median.count(name)) mean[name] = us;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Prefers the median, then the mean; 0 means the benchmark did not run.
    double Get(const std::string& n) const {
        if (auto it = median.find(n); it != median.end()) return it->second;
        if (auto it = mean.find(n); it != mean.end()) return it->second;
        return 0;
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Both scenes are built and settled before any benchmark starts, so that work does not fall
    // into the first measurement.
    Ours();
    Plain();
    Collector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    struct Row {
        const char* what;
        const char* ours;
        const char* plain;
        double target;  // µs, 0 = none
    };
    const Row rows[] = {
        {"one 40 m RaycastAll", "BM_RaycastAll40m_Ours", "BM_RaycastAll40m_Plain", 2.0},
        {"2,000-segment path query", "BM_PathQuery2000_Ours", "BM_PathQuery2000_Plain", 100.0},
        {"  (same, cast one by one)", "BM_PathSegments2000_OursOneByOne", "BM_PathQuery2000_Plain",
         0.0},
        {"step: 9 walkers, 20 bodies", "BM_Step9Walkers20Bodies_Ours",
         "BM_Step9Walkers20Bodies_Plain", 300.0},
        {"  (the nine moves alone)", "BM_Walk9_Ours", "", 0.0},
    };
    std::printf("\n%-30s %12s %12s %8s %10s\n", "physics (median)", "ours us", "Bullet us", "ratio",
                "target");
    for (const Row& r : rows) {
        // An empty name marks a row with no Bullet counterpart, which leaves p at 0.
        const double o = reporter.Get(r.ours), p = *r.plain ? reporter.Get(r.plain) : 0.0;
        // Leaves out rows whose benchmarks a command-line filter kept from running.
        if (o == 0 && p == 0) continue;
        char target[32] = "";
        // With a target of 2, a time of 1.8 prints "ok <= 2" and 2.4 prints "MISSED > 2". A missed
        // target shows in the table but does not change the exit code.
        if (r.target > 0)
            std::snprintf(target, sizeof target, "%s %.0f", o <= r.target ? "ok <=" : "MISSED >",
                          r.target);
        // A ratio below 1 means our layer was faster: 90 against 120 prints 0.75. Without a Bullet
        // time it prints 0 instead of dividing by zero.
        std::printf("%-30s %12.2f %12.2f %8.2f %10s\n", r.what, o, p, p > 0 ? o / p : 0.0, target);
    }
    benchmark::Shutdown();
    return 0;
}
