// Ray casts and the path query. Rays go through Bullet's broadphase, but the
// primitives and heightfields are tested exactly here (Bullet's GJK ray is approximate
// and reports rays that start inside a shape inconsistently, and its heightfield walk
// cannot stop at the first hit); concave meshes use Bullet's tree.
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

// Ray against a heightfield: a walk over the cells the ray crosses, in order, testing
// the two triangles of a cell only when the ray's height there overlaps the cell's
// samples, and stopping at the first cell with a hit (the nearest, cells being visited
// in ray order). The same triangles as Bullet's, a good deal faster than its walk,
// which visits every cell of the ray and cannot stop early.
static bool RayTerrain(const TerrainData& td, const btVector3& o, const btVector3& d, btScalar maxT,
                       bool backfaces, btScalar& tOut, btVector3& nOut) {
    const btScalar x0 = td.origin.x, z0 = td.origin.z;
    const btScalar x1 = x0 + td.cellX * static_cast<btScalar>(td.resX - 1);
    const btScalar z1 = z0 + td.cellZ * static_cast<btScalar>(td.resZ - 1);
    const btScalar y0 = td.origin.y + td.minH * td.scaleY, y1 = td.origin.y + td.maxH * td.scaleY;
    // Clip to the grid's box.
    btScalar ta = 0, tb = maxT;
    const btScalar lo[3] = {x0, y0, z0}, hi[3] = {x1, y1, z1};
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < btScalar(1e-12)) {
            if (o[i] < lo[i] - btScalar(1e-4) || o[i] > hi[i] + btScalar(1e-4)) return false;
            continue;
        }
        btScalar a = (lo[i] - btScalar(1e-4) - o[i]) / d[i],
                 b = (hi[i] + btScalar(1e-4) - o[i]) / d[i];
        if (a > b) std::swap(a, b);
        ta = std::max(ta, a);
        tb = std::min(tb, b);
        if (ta > tb) return false;
    }
    auto vertex = [&](int x, int z) {
        return btVector3(x0 + td.cellX * static_cast<btScalar>(x),
                         td.origin.y + td.Sample(x, z) * td.scaleY,
                         z0 + td.cellZ * static_cast<btScalar>(z));
    };
    // One triangle (Möller–Trumbore); the front face is the upper side.
    btScalar best = BT_LARGE_FLOAT;
    btVector3 bestN;
    auto triangle = [&](const btVector3& v0, const btVector3& v1, const btVector3& v2) {
        const btVector3 e1 = v1 - v0, e2 = v2 - v0;
        const btVector3 pv = d.cross(e2);
        const btScalar det = e1.dot(pv);
        if (backfaces ? std::fabs(det) < btScalar(1e-12) : det < btScalar(1e-12)) return;
        const btScalar inv = 1 / det;
        const btVector3 tv = o - v0;
        const btScalar u = tv.dot(pv) * inv;
        if (u < btScalar(-1e-6) || u > btScalar(1 + 1e-6)) return;
        const btVector3 qv = tv.cross(e1);
        const btScalar v = d.dot(qv) * inv;
        if (v < btScalar(-1e-6) || u + v > btScalar(1 + 1e-6)) return;
        const btScalar t = e2.dot(qv) * inv;
        if (t < 0 || t > maxT || t >= best) return;
        best = t;
        bestN = e1.cross(e2).normalized();
        if (det < 0) bestN = -bestN;  // a back face: the normal faces the ray
    };
    auto cellOf = [&](btScalar v, btScalar origin, btScalar size, int res) {
        return std::clamp(static_cast<int>(std::floor((v - origin) / size)), 0, res - 2);
    };
    const btVector3 start = o + d * ta;
    int ix = cellOf(start.x(), x0, td.cellX, td.resX),
        iz = cellOf(start.z(), z0, td.cellZ, td.resZ);
    const int stepX = d.x() > 0 ? 1 : -1, stepZ = d.z() > 0 ? 1 : -1;
    // Ray parameter at which it crosses the next cell border on each axis.
    auto nextBorder = [&](int i, btScalar origin, btScalar size, btScalar oi, btScalar di,
                          int step) {
        if (std::fabs(di) < btScalar(1e-12)) return btScalar(BT_LARGE_FLOAT);
        const btScalar border = origin + size * static_cast<btScalar>(step > 0 ? i + 1 : i);
        return (border - oi) / di;
    };
    btScalar tNextX = nextBorder(ix, x0, td.cellX, o.x(), d.x(), stepX);
    btScalar tNextZ = nextBorder(iz, z0, td.cellZ, o.z(), d.z(), stepZ);
    const btScalar dtX =
        std::fabs(d.x()) < btScalar(1e-12) ? BT_LARGE_FLOAT : td.cellX / std::fabs(d.x());
    const btScalar dtZ =
        std::fabs(d.z()) < btScalar(1e-12) ? BT_LARGE_FLOAT : td.cellZ / std::fabs(d.z());
    btScalar tCell = ta;
    for (int guard = 0; guard < 4 * (td.resX + td.resZ); ++guard) {
        const btScalar tExit = std::min({tNextX, tNextZ, tb});
        // Skip cells whose samples all lie above or below the ray's stretch over them.
        const btScalar ya = o.y() + d.y() * tCell, yb = o.y() + d.y() * tExit;
        const float h00 = td.Sample(ix, iz), h10 = td.Sample(ix + 1, iz),
                    h01 = td.Sample(ix, iz + 1), h11 = td.Sample(ix + 1, iz + 1);
        const btScalar cmin = td.origin.y + std::min({h00, h10, h01, h11}) * td.scaleY;
        const btScalar cmax = td.origin.y + std::max({h00, h10, h01, h11}) * td.scaleY;
        if (std::min(ya, yb) <= cmax + btScalar(1e-4) &&
            std::max(ya, yb) >= cmin - btScalar(1e-4)) {
            const btVector3 p00 = vertex(ix, iz), p10 = vertex(ix + 1, iz),
                            p01 = vertex(ix, iz + 1), p11 = vertex(ix + 1, iz + 1);
            triangle(p00, p01, p10);
            triangle(p10, p01, p11);
            if (best < BT_LARGE_FLOAT) break;
        }
        if (tExit >= tb) break;
        tCell = tExit;
        if (tNextX < tNextZ) {
            ix += stepX;
            tNextX += dtX;
            if (ix < 0 || ix > td.resX - 2) break;
        } else {
            iz += stepZ;
            tNextZ += dtZ;
            if (iz < 0 || iz > td.resZ - 2) break;
        }
    }
    if (best == BT_LARGE_FLOAT) return false;
    tOut = best;
    nOut = bestN;
    return true;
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
        case ShapeKind::Terrain: {
            if (!rec.terrain) return false;
            if (!RayTerrain(*rec.terrain, o, d, maxT, backfaces, t, n)) return false;
            tOut = static_cast<float>(t);
            nOut = FromBt(n);
            return true;
        }
        case ShapeKind::Mesh: {
            if (!rec.object || !rec.mesh) return false;
            // Clip to the shape's box first: Bullet's tree walk is cheaper on the
            // stretch that matters.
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

bool TerrainData::HeightRangeOver(float x0, float z0, float x1, float z1, float& lo,
                                  float& hi) const {
    const float fx0 = (x0 - origin.x) / cellX, fx1 = (x1 - origin.x) / cellX;
    const float fz0 = (z0 - origin.z) / cellZ, fz1 = (z1 - origin.z) / cellZ;
    if (fx1 < 0.0f || fz1 < 0.0f || fx0 > static_cast<float>(resX - 1) ||
        fz0 > static_cast<float>(resZ - 1))
        return false;
    const int ix0 = std::clamp(static_cast<int>(std::floor(fx0)), 0, resX - 2);
    const int ix1 = std::clamp(static_cast<int>(std::floor(fx1)), 0, resX - 2);
    const int iz0 = std::clamp(static_cast<int>(std::floor(fz0)), 0, resZ - 2);
    const int iz1 = std::clamp(static_cast<int>(std::floor(fz1)), 0, resZ - 2);
    float mn = BT_LARGE_FLOAT, mx = -BT_LARGE_FLOAT;
    if ((ix1 - ix0 + 2) * (iz1 - iz0 + 2) <= 36) {
        for (int z = iz0; z <= iz1 + 1; ++z)
            for (int x = ix0; x <= ix1 + 1; ++x) {
                const float h = Sample(x, z);
                mn = std::min(mn, h);
                mx = std::max(mx, h);
            }
    } else {
        // Block b covers the cells b·K … b·K + K - 1, whose corners are in its range.
        for (int bz = iz0 / kBlock; bz <= iz1 / kBlock; ++bz)
            for (int bx = ix0 / kBlock; bx <= ix1 / kBlock; ++bx) {
                const size_t b = static_cast<size_t>(bz) * blocksX + bx;
                mn = std::min(mn, blockMin[b]);
                mx = std::max(mx, blockMax[b]);
            }
    }
    lo = origin.y + mn * scaleY;
    hi = origin.y + mx * scaleY;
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
    // Everything the broadphase can return lies in its bounds: a long path spends most
    // of its chunks beyond them (out of the level, or under it), where there is nothing
    // to find and no need for the finer box below.
    btVector3 worldMin, worldMax;
    broadphase_->getBroadphaseAabb(worldMin, worldMax);
    for (int start = 0; start < segments; start += kChunk) {
        const int count = std::min(kChunk, segments - start);
        // The chord of the chunk and how far its points stray from it on each axis: the
        // swept box of the chord then holds every segment of the chunk. A ray longer
        // than its segment overshoots the next point by at most (L² - |d|²) / L, which
        // widens the box.
        const Vector3 c0 = points[static_cast<size_t>(start)];
        const Vector3 c1 = points[static_cast<size_t>(start + count)];
        const Vector3 u = c1 - c0;
        const float uu = u.x * u.x + u.y * u.y + u.z * u.z;
        const float invUU = uu > 0.0f ? 1.0f / uu : 0.0f;
        // Plain scalar code on locals: these loops run over every point of the query.
        // First the box of the points and the shortest segment (whose overshoot is the
        // largest: (L² - d²) / L falls as d² grows).
        const Vector3* chunk = points.data() + start;
        const float L2 = segmentLength * segmentLength;
        float mnX = c0.x, mnY = c0.y, mnZ = c0.z, mxX = c0.x, mxY = c0.y, mxZ = c0.z;
        float shortest = L2;
        for (int k = 0; k <= count; ++k) {
            const float qx = chunk[k].x, qy = chunk[k].y, qz = chunk[k].z;
            mnX = std::min(mnX, qx), mxX = std::max(mxX, qx);
            mnY = std::min(mnY, qy), mxY = std::max(mxY, qy);
            mnZ = std::min(mnZ, qz), mxZ = std::max(mxZ, qz);
            if (k < count) {
                const float ex = chunk[k + 1].x - qx, ey = chunk[k + 1].y - qy,
                            ez = chunk[k + 1].z - qz;
                shortest = std::min(shortest, ex * ex + ey * ey + ez * ez);
            }
        }
        const float overshoot =
            segmentLength > 0.0f && L2 > shortest ? (L2 - shortest) / segmentLength : 0.0f;
        const float grow = kPad + overshoot;
        const Vector3 lo = Vector3(mnX, mnY, mnZ) - Vector3(overshoot);
        const Vector3 hi = Vector3(mxX, mxY, mxZ) + Vector3(overshoot);
        const Vector3 roundoff = glm::max(glm::abs(lo), glm::abs(hi)) * 1e-6f;
        {
            // The chord and the points are in the box, so no point strays from the
            // chord by more than the box's size: a bound on the slack below, doubled
            // against rounding.
            const Vector3 bound = (hi - lo) * 2.0f + Vector3(grow + kPad) + roundoff * 4.0f;
            const Vector3 a = lo - bound, b = hi + bound;
            if (a.x > worldMax.x() || a.y > worldMax.y() || a.z > worldMax.z() ||
                b.x < worldMin.x() || b.y < worldMin.y() || b.z < worldMin.z())
                continue;
        }
        float devX = 0.0f, devY = 0.0f, devZ = 0.0f;
        for (int k = 0; k <= count; ++k) {
            const float dx = chunk[k].x - c0.x, dy = chunk[k].y - c0.y, dz = chunk[k].z - c0.z;
            const float s = std::clamp((dx * u.x + dy * u.y + dz * u.z) * invUU, 0.0f, 1.0f);
            devX = std::max(devX, std::fabs(dx - u.x * s));
            devY = std::max(devY, std::fabs(dy - u.y * s));
            devZ = std::max(devZ, std::fabs(dz - u.z * s));
        }
        const Vector3 slack = Vector3(devX, devY, devZ) + Vector3(grow) + roundoff;
        cands.clear();
        chunkTerrains.clear();
        ChunkCollector cc(ToBt(c0), ToBt(c1), f, cands, chunkTerrains);
        if (uu > 0.0f)
            broadphase_->rayTest(ToBt(c0), ToBt(c1), cc, ToBt(-slack), ToBt(slack));
        else
            broadphase_->aabbTest(ToBt(lo - slack), ToBt(hi + slack), cc);
        // A terrain wholly below (or wholly above) a chunk cannot be hit by its rays: a
        // ray meets the surface only where it passes from one side to the other.
        std::erase_if(chunkTerrains, [&](const ColliderRec* t) {
            float bottom, top;
            if (!t->terrain->HeightRangeOver(lo.x - slack.x, lo.z - slack.z, hi.x + slack.x,
                                             hi.z + slack.z, bottom, top))
                return true;
            return lo.y - slack.y > top + kPad || hi.y + slack.y < bottom - kPad;
        });
        if (cands.empty() && chunkTerrains.empty()) continue;

        for (int k = 0; k < count; ++k) {
            // First the segment's box (from its two points, grown as above) against the
            // candidates' boxes and the terrains' height ranges; most segments stop here.
            const Vector3& a = points[static_cast<size_t>(start + k)];
            const Vector3& b = points[static_cast<size_t>(start + k + 1)];
            const Vector3 smn = glm::min(a, b) - Vector3(grow);
            const Vector3 smx = glm::max(a, b) + Vector3(grow);
            uint64_t near = 0;  // bit i: candidate i; bit 63 - j: terrain j
            for (size_t i = 0; i < cands.size() && i < 48; ++i) {
                const PathCandidate& c = cands[i];
                if (smx.x < c.mn.x() || smn.x > c.mx.x() || smx.y < c.mn.y() || smn.y > c.mx.y() ||
                    smx.z < c.mn.z() || smn.z > c.mx.z())
                    continue;
                near |= uint64_t{1} << i;
            }
            for (size_t j = 0; j < chunkTerrains.size() && j < 16; ++j) {
                float bottom, top;
                if (!chunkTerrains[j]->terrain->HeightRangeOver(smn.x, smn.z, smx.x, smx.z, bottom,
                                                                top) ||
                    smn.y > top + kPad || smx.y < bottom - kPad)
                    continue;
                near |= uint64_t{1} << (63 - j);
            }
            // (More than 48 candidates in one chunk: the rest are always tested.)
            if (!near && cands.size() <= 48 && chunkTerrains.size() <= 16) continue;
            Ray r;
            const float len = segmentLength > 0.0f ? segmentLength : glm::length(b - a);
            if (!PrepareRay(a, b - a, len, r)) continue;
            segmentHits.clear();
            const btVector3 o = ToBt(r.origin);
            const btVector3 inv = InverseDir(ToBt(r.dir));
            for (size_t i = 0; i < cands.size(); ++i) {
                if (i < 48 && !(near & (uint64_t{1} << i))) continue;
                const PathCandidate& c = cands[i];
                if (!RayHitsAabb(o, inv, r.length, c.mn, c.mx, kPad)) continue;
                float t;
                Vector3 n;
                if (NarrowPhase(*c.rec, r, r.length, f.hitBackfaces, t, n))
                    FillHit(*c.rec, r, t, n, segmentHits.emplace_back());
            }
            for (size_t j = 0; j < chunkTerrains.size(); ++j) {
                if (j < 16 && !(near & (uint64_t{1} << (63 - j)))) continue;
                float hitT;
                Vector3 n;
                if (NarrowPhase(*chunkTerrains[j], r, r.length, f.hitBackfaces, hitT, n))
                    FillHit(*chunkTerrains[j], r, hitT, n, segmentHits.emplace_back());
            }
            if (!segmentHits.empty() && !onHits(start + k, segmentHits)) return start + k;
        }
    }
    return -1;
}

}  // namespace engine::physics_detail
