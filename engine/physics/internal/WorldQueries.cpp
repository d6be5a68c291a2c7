// Ray casts and the path query. Rays go through Bullet's broadphase, but the
// primitives are tested exactly here (Bullet's GJK ray is approximate and reports
// rays that start inside a shape inconsistently); terrains and meshes use Bullet's.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/RayShapes.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine::physics_detail {

namespace {
// Rays are capped so that the heightfield walk and the float maths stay sane.
constexpr float kMaxRayLength = 100000.0f;

btVector3 InverseDir(const btVector3& d) {
    return btVector3(d.x() == 0 ? BT_LARGE_FLOAT : 1 / d.x(),
                     d.y() == 0 ? BT_LARGE_FLOAT : 1 / d.y(),
                     d.z() == 0 ? BT_LARGE_FLOAT : 1 / d.z());
}

// Closest hit of one concave shape, for btCollisionWorld::rayTestSingle.
struct SingleClosest final : btCollisionWorld::RayResultCallback {
    btVector3 normal{0, 0, 0};
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

bool Accept(const ColliderRec& rec, const RayFilter& f) {
    const Collider& c = *rec.collider;
    if (!((f.layerMask >> (c.gameObject().layer() & 31)) & 1u)) return false;
    if (c.isTrigger() && !f.hitTriggers) return false;
    return true;
}
}  // namespace

bool PrepareRay(const Vector3& origin, const Vector3& direction, float maxDistance, Ray& out) {
    const float len2 =
        direction.x * direction.x + direction.y * direction.y + direction.z * direction.z;
    if (!(len2 > 1e-20f) || !(maxDistance > 0.0f)) return false;
    out.origin = origin;
    out.dir = direction / std::sqrt(len2);
    out.length = std::min(maxDistance, kMaxRayLength);
    return true;
}

RayFilter WorldImpl::MakeFilter(uint32_t mask, QueryTriggerInteraction q) const {
    RayFilter f;
    f.layerMask = mask;
    f.hitTriggers = q == QueryTriggerInteraction::Collide ||
                    (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    f.hitBackfaces = queriesHitBackfaces;
    return f;
}

// Narrow phase of one collider: the nearest hit within the ray's length.
static bool NarrowPhase(const ColliderRec& rec, const Ray& ray, float maxT, bool backfaces,
                        float& tOut, Vector3& nOut) {
    const btVector3 o = ToBt(ray.origin), d = ToBt(ray.dir);
    btScalar t = 0;
    btVector3 n;
    switch (rec.kind) {
        case ShapeKind::Box:
        case ShapeKind::Sphere:
        case ShapeKind::Capsule:
        case ShapeKind::Hull: {
            const btTransform w = rec.ShapeWorld();
            const btVector3 lo = w.invXform(o);
            const btVector3 ld = w.getBasis().transpose() * d;
            bool hit = false;
            switch (rec.kind) {
                case ShapeKind::Box:
                    hit = RayBox(lo, ld, maxT, ToBt(rec.halfExtents), t, n);
                    break;
                case ShapeKind::Sphere:
                    hit = RaySphere(lo, ld, maxT, rec.radius, t, n);
                    break;
                case ShapeKind::Capsule:
                    hit = RayCapsule(lo, ld, maxT, rec.radius, rec.halfSegment, rec.axis, t, n);
                    break;
                default:
                    hit = RayPlanes(lo, ld, maxT, rec.planes, t, n);
                    break;
            }
            if (!hit) return false;
            tOut = static_cast<float>(t);
            nOut = FromBt((w.getBasis() * n).normalized());
            return true;
        }
        case ShapeKind::Mesh:
        case ShapeKind::Terrain: {
            if (!rec.object || (rec.kind == ShapeKind::Terrain && !rec.terrain) ||
                (rec.kind == ShapeKind::Mesh && !rec.mesh))
                return false;
            // Clip to the shape's box first: the heightfield walks every cell along
            // the ray, even the ones far outside the grid.
            btVector3 mn, mx;
            rec.shape->getAabb(rec.object->getWorldTransform(), mn, mx);
            btScalar t0 = 0, t1 = maxT;
            const btVector3 inv = InverseDir(d);
            for (int i = 0; i < 3; ++i) {
                btScalar a = (mn[i] - btScalar(1e-3) - o[i]) * inv[i];
                btScalar b = (mx[i] + btScalar(1e-3) - o[i]) * inv[i];
                if (a > b) std::swap(a, b);
                if (a > t0) t0 = a;
                if (b < t1) t1 = b;
                if (t0 > t1) return false;
            }
            SingleClosest cb;
            cb.m_flags = backfaces
                             ? 0u
                             : static_cast<unsigned>(btTriangleRaycastCallback::kF_FilterBackfaces);
            const btTransform from(btQuaternion::getIdentity(), o + d * t0);
            const btTransform to(btQuaternion::getIdentity(), o + d * t1);
            btCollisionWorld::rayTestSingle(from, to, rec.object.get(), rec.shape.get(),
                                            rec.object->getWorldTransform(), cb);
            if (!cb.hasHit()) return false;
            tOut = static_cast<float>(t0 + (t1 - t0) * cb.m_closestHitFraction);
            nOut = FromBt(cb.normal.normalized());
            return true;
        }
    }
    return false;
}

static void FillHit(const ColliderRec& rec, const Ray& ray, float t, const Vector3& n,
                    RaycastHit& hit) {
    hit.point = ray.origin + ray.dir * t;
    hit.normal = n;
    hit.distance = t;
    hit.collider = Ref<Collider>(rec.collider);
    hit.rigidbody = rec.body ? Ref<Rigidbody>(rec.body->rb) : Ref<Rigidbody>();
}

bool WorldImpl::RaycastCollider(const ColliderRec& rec, const Ray& ray, bool hitBackfaces,
                                RaycastHit& hit) {
    Flush();
    float t;
    Vector3 n;
    if (!NarrowPhase(rec, ray, ray.length, hitBackfaces, t, n)) return false;
    FillHit(rec, ray, t, n, hit);
    return true;
}

namespace {
// One ray through the broadphase; every accepted collider is tested exactly.
struct RayCollector final : btBroadphaseRayCallback {
    RayCollector(const Ray& r, const RayFilter& f, bool all) : ray(r), filter(f), all(all) {
        const btVector3 d = ToBt(r.dir);
        m_rayDirectionInverse = InverseDir(d);
        m_signs[0] = m_rayDirectionInverse[0] < 0;
        m_signs[1] = m_rayDirectionInverse[1] < 0;
        m_signs[2] = m_rayDirectionInverse[2] < 0;
        m_lambda_max = r.length;
        best = r.length;
    }
    const Ray& ray;
    const RayFilter& filter;
    bool all;
    float best;
    const ColliderRec* bestRec = nullptr;
    Vector3 bestNormal{0.0f};
    std::vector<RaycastHit>* out = nullptr;

    void Test(const ColliderRec& rec) {
        if (!Accept(rec, filter)) return;
        float t;
        Vector3 n;
        if (!NarrowPhase(rec, ray, all ? ray.length : best, filter.hitBackfaces, t, n)) return;
        if (all) {
            FillHit(rec, ray, t, n, out->emplace_back());
        } else if (!bestRec || t < best) {
            best = t;
            bestRec = &rec;
            bestNormal = n;
        }
    }
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        switch (obj->getUserIndex()) {
            case kUserCollider:
                Test(*static_cast<const ColliderRec*>(obj->getUserPointer()));
                break;
            case kUserBody:
                for (const ColliderRec* rec :
                     static_cast<const BodyRec*>(obj->getUserPointer())->colliders)
                    Test(*rec);
                break;
            default:
                break;
        }
        return true;
    }
};
}  // namespace

bool WorldImpl::Raycast(const Ray& ray, const RayFilter& f, RaycastHit* hit) {
    Flush();
    RayCollector rc(ray, f, false);
    const btVector3 from = ToBt(ray.origin);
    broadphase_->rayTest(from, from + ToBt(ray.dir) * ray.length, rc);
    if (!rc.bestRec) return false;
    if (hit) FillHit(*rc.bestRec, ray, rc.best, rc.bestNormal, *hit);
    return true;
}

int WorldImpl::RaycastAll(const Ray& ray, const RayFilter& f, std::vector<RaycastHit>& hits) {
    Flush();
    RayCollector rc(ray, f, true);
    rc.out = &hits;
    const btVector3 from = ToBt(ray.origin);
    broadphase_->rayTest(from, from + ToBt(ray.dir) * ray.length, rc);
    return static_cast<int>(hits.size());
}

// --- Terrain heights -----------------------------------------------------------------

bool TerrainData::MaxHeightOver(float x0, float z0, float x1, float z1, float& out) const {
    const float fx0 = (x0 - origin.x) / cellX, fx1 = (x1 - origin.x) / cellX;
    const float fz0 = (z0 - origin.z) / cellZ, fz1 = (z1 - origin.z) / cellZ;
    if (fx1 < 0.0f || fz1 < 0.0f || fx0 > static_cast<float>(resX - 1) ||
        fz0 > static_cast<float>(resZ - 1))
        return false;
    const int ix0 = std::clamp(static_cast<int>(std::floor(fx0)), 0, resX - 2);
    const int ix1 = std::clamp(static_cast<int>(std::floor(fx1)), 0, resX - 2);
    const int iz0 = std::clamp(static_cast<int>(std::floor(fz0)), 0, resZ - 2);
    const int iz1 = std::clamp(static_cast<int>(std::floor(fz1)), 0, resZ - 2);
    float m = -BT_LARGE_FLOAT;
    if ((ix1 - ix0 + 2) * (iz1 - iz0 + 2) <= 36) {
        for (int z = iz0; z <= iz1 + 1; ++z)
            for (int x = ix0; x <= ix1 + 1; ++x) m = std::max(m, Sample(x, z));
    } else {
        // Block b covers the cells b·K … b·K + K - 1, whose corners are in its maximum.
        for (int bz = iz0 / kBlock; bz <= iz1 / kBlock; ++bz)
            for (int bx = ix0 / kBlock; bx <= ix1 / kBlock; ++bx)
                m = std::max(m, blockMax[static_cast<size_t>(bz) * blocksX + bx]);
    }
    out = origin.y + m * scaleY;
    return true;
}

float TerrainHeightAt(const std::vector<float>& heights, int resX, int resZ, const Vector3& origin,
                      float cellX, float cellZ, float scaleY, float x, float z) {
    if (resX < 2 || resZ < 2 || heights.size() < static_cast<size_t>(resX) * resZ) return origin.y;
    const float fx = std::clamp((x - origin.x) / cellX, 0.0f, static_cast<float>(resX - 1));
    const float fz = std::clamp((z - origin.z) / cellZ, 0.0f, static_cast<float>(resZ - 1));
    const int ix = std::min(static_cast<int>(fx), resX - 2);
    const int iz = std::min(static_cast<int>(fz), resZ - 2);
    const float u = fx - static_cast<float>(ix), v = fz - static_cast<float>(iz);
    auto at = [&](int cx, int cz) { return heights[static_cast<size_t>(cz) * resX + cx]; };
    const float h00 = at(ix, iz), h10 = at(ix + 1, iz), h01 = at(ix, iz + 1),
                h11 = at(ix + 1, iz + 1);
    // Bullet splits each cell along the diagonal from (x + 1, z) to (x, z + 1).
    const float h = u + v <= 1.0f ? h00 + u * (h10 - h00) + v * (h01 - h00)
                                  : h11 + (1.0f - u) * (h01 - h11) + (1.0f - v) * (h10 - h11);
    return origin.y + h * scaleY;
}

float TerrainData::HeightAt(float x, float z) const {
    return TerrainHeightAt(heights, resX, resZ, origin, cellX, cellZ, scaleY, x, z);
}

// --- Path query ------------------------------------------------------------------------

namespace {
constexpr int kChunk = 64;
// Slack on every conservative box test (float rounding of the boxes and rays).
constexpr float kPad = 1e-3f;

// Collects the colliders whose boxes meet the swept box of a chunk's chord.
struct ChunkCollector final : btBroadphaseRayCallback {
    ChunkCollector(const btVector3& from, const btVector3& to, const RayFilter& f,
                   std::vector<PathCandidate>& c, std::vector<const ColliderRec*>& t)
        : filter(f), cands(c), terrains(t) {
        btVector3 d = to - from;
        const btScalar len = d.length();
        d = len > 0 ? d / len : btVector3(1, 0, 0);
        m_rayDirectionInverse = InverseDir(d);
        m_signs[0] = m_rayDirectionInverse[0] < 0;
        m_signs[1] = m_rayDirectionInverse[1] < 0;
        m_signs[2] = m_rayDirectionInverse[2] < 0;
        m_lambda_max = len;
    }
    const RayFilter& filter;
    std::vector<PathCandidate>& cands;
    std::vector<const ColliderRec*>& terrains;

    void Add(const ColliderRec& rec, const btBroadphaseProxy* proxy) {
        if (!Accept(rec, filter)) return;
        if (rec.kind == ShapeKind::Terrain) {
            if (rec.terrain) terrains.push_back(&rec);
            return;
        }
        PathCandidate c{&rec, proxy->m_aabbMin, proxy->m_aabbMax};
        if (rec.inCompound) rec.shape->getAabb(rec.ShapeWorld(), c.mn, c.mx);
        cands.push_back(c);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        switch (obj->getUserIndex()) {
            case kUserCollider:
                Add(*static_cast<const ColliderRec*>(obj->getUserPointer()), proxy);
                break;
            case kUserBody:
                for (const ColliderRec* rec :
                     static_cast<const BodyRec*>(obj->getUserPointer())->colliders)
                    Add(*rec, proxy);
                break;
            default:
                break;
        }
        return true;
    }
};
}  // namespace

int WorldImpl::PathQuery(std::span<const Vector3> points, const PathHitCallback& onHits,
                         const RayFilter& f, float segmentLength) {
    Flush();
    const int segments = static_cast<int>(points.size()) - 1;
    if (segments <= 0 || !onHits) return -1;
    std::array<Ray, kChunk> rays;
    std::array<bool, kChunk> valid;
    // The buffers are lent out for the query, so a callback that runs another query
    // (it should not need to) gets fresh ones instead of pulling these from under us.
    struct Lend {
        std::vector<PathCandidate>& c;
        std::vector<const ColliderRec*>& t;
        std::vector<RaycastHit>& h;
        std::vector<PathCandidate> cands;
        std::vector<const ColliderRec*> terrains;
        std::vector<RaycastHit> hits;
        Lend(std::vector<PathCandidate>& c, std::vector<const ColliderRec*>& t,
             std::vector<RaycastHit>& h)
            : c(c), t(t), h(h) {
            cands.swap(c);
            terrains.swap(t);
            hits.swap(h);
        }
        ~Lend() {
            cands.swap(c);
            terrains.swap(t);
            hits.swap(h);
        }
    } lend(pathCands_, pathTerrains_, segmentHits_);
    std::vector<PathCandidate>& cands = lend.cands;
    std::vector<const ColliderRec*>& chunkTerrains = lend.terrains;
    std::vector<RaycastHit>& segmentHits = lend.hits;
    for (int start = 0; start < segments; start += kChunk) {
        const int count = std::min(kChunk, segments - start);
        // The rays of the chunk, prepared exactly as separate casts would prepare them.
        int first = -1, last = -1;
        for (int k = 0; k < count; ++k) {
            const Vector3& p = points[static_cast<size_t>(start + k)];
            const Vector3 d = points[static_cast<size_t>(start + k + 1)] - p;
            const float len = segmentLength > 0.0f ? segmentLength : glm::length(d);
            valid[static_cast<size_t>(k)] = PrepareRay(p, d, len, rays[static_cast<size_t>(k)]);
            if (valid[static_cast<size_t>(k)]) {
                if (first < 0) first = k;
                last = k;
            }
        }
        if (first < 0) continue;
        // The chord from the first ray's start to the last ray's end, and how far any
        // ray end strays from it on each axis: the swept box of the chord then holds
        // every ray of the chunk (each ray lies between two ends that it holds).
        const Ray& rf = rays[static_cast<size_t>(first)];
        const Ray& rl = rays[static_cast<size_t>(last)];
        const Vector3 c0 = rf.origin, c1 = rl.origin + rl.dir * rl.length;
        const Vector3 u = c1 - c0;
        const float uu = glm::dot(u, u);
        Vector3 dev(0.0f);
        Vector3 lo = glm::min(c0, c1), hi = glm::max(c0, c1);
        auto stray = [&](const Vector3& q) {
            const float s = uu > 0.0f ? std::clamp(glm::dot(q - c0, u) / uu, 0.0f, 1.0f) : 0.0f;
            dev = glm::max(dev, glm::abs(q - (c0 + u * s)));
            lo = glm::min(lo, q);
            hi = glm::max(hi, q);
        };
        for (int k = first; k <= last; ++k) {
            if (!valid[static_cast<size_t>(k)]) continue;
            const Ray& r = rays[static_cast<size_t>(k)];
            stray(r.origin);
            stray(r.origin + r.dir * r.length);
        }
        const Vector3 slack = dev + Vector3(kPad) + glm::abs(hi) * 1e-6f;
        cands.clear();
        chunkTerrains.clear();
        ChunkCollector cc(ToBt(c0), ToBt(c1), f, cands, chunkTerrains);
        if (uu > 0.0f)
            broadphase_->rayTest(ToBt(c0), ToBt(c1), cc, ToBt(-slack), ToBt(slack));
        else
            broadphase_->aabbTest(ToBt(lo - slack), ToBt(hi + slack), cc);
        // A terrain far below the whole chunk cannot be hit by any of its rays.
        std::erase_if(chunkTerrains, [&](const ColliderRec* t) {
            float top;
            if (!t->terrain->MaxHeightOver(lo.x - slack.x, lo.z - slack.z, hi.x + slack.x,
                                           hi.z + slack.z, top))
                return true;
            return lo.y - slack.y > top + kPad;
        });
        if (cands.empty() && chunkTerrains.empty()) continue;

        for (int k = 0; k < count; ++k) {
            if (!valid[static_cast<size_t>(k)]) continue;
            const Ray& r = rays[static_cast<size_t>(k)];
            segmentHits.clear();
            const btVector3 o = ToBt(r.origin);
            const btVector3 inv = InverseDir(ToBt(r.dir));
            for (const PathCandidate& c : cands) {
                if (!RayHitsAabb(o, inv, r.length, c.mn, c.mx, kPad)) continue;
                float t;
                Vector3 n;
                if (NarrowPhase(*c.rec, r, r.length, f.hitBackfaces, t, n))
                    FillHit(*c.rec, r, t, n, segmentHits.emplace_back());
            }
            if (!chunkTerrains.empty()) {
                const Vector3 e = r.origin + r.dir * r.length;
                const Vector3 smn = glm::min(r.origin, e) - Vector3(kPad);
                const Vector3 smx = glm::max(r.origin, e) + Vector3(kPad);
                for (const ColliderRec* t : chunkTerrains) {
                    float top;
                    if (!t->terrain->MaxHeightOver(smn.x, smn.z, smx.x, smx.z, top) ||
                        smn.y > top + kPad)
                        continue;
                    float hitT;
                    Vector3 n;
                    if (NarrowPhase(*t, r, r.length, f.hitBackfaces, hitT, n))
                        FillHit(*t, r, hitT, n, segmentHits.emplace_back());
                }
            }
            if (!segmentHits.empty() && !onHits(start + k, segmentHits)) return start + k;
        }
    }
    return -1;
}

}  // namespace engine::physics_detail
