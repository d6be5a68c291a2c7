/*
 * Builds triangle meshes out of basic shapes, height grids and other meshes, gathered in one set
 * of arrays. Each shape is laid out in its own local space between Begin, which notes where its
 * vertices and indices start, and End, which applies the transform to just that range. In between,
 * Vertex appends points and Triangle winds faces by an outward direction. Build hands the gathered
 * mesh over and leaves the builder empty; the static helpers run that whole course for a single
 * shape, and Merge for a list of meshes.
 */
#include "engine/render/tools/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/util/Log.h"

namespace engine {
namespace {
constexpr float kTwoPi = 2.0f * math::kPi;
}

// Samples past the border repeat the border's height, which lets the slope code ask for neighbours
// without checks. Both sample counts must be at least 1, or the clamp's range is upside down. A
// height missing from the array reads as 0.
float HeightfieldDef::HeightAt(int x, int z) const {
    x = std::clamp(x, 0, samplesX - 1);
    z = std::clamp(z, 0, samplesZ - 1);
    const size_t i =
        static_cast<size_t>(z) * static_cast<size_t>(samplesX) + static_cast<size_t>(x);
    return i < heights.size() ? heights[i] : 0.0f;
}

// Appends to all four arrays at once, which keeps them equally long as Mesh demands. The colour is
// that of the current shape, so Begin must have run. The returned index counts from the start of
// the whole mesh, not of the shape.
uint32_t MeshBuilder::Vertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
    mesh_.positions.push_back(p);
    mesh_.normals.push_back(n);
    mesh_.uvs.push_back(uv);
    mesh_.colors.push_back(current_.color);
    return static_cast<uint32_t>(mesh_.positions.size() - 1);
}

void MeshBuilder::Triangle(uint32_t a, uint32_t b, uint32_t c, const Vector3& outward) {
    const Vector3& pa = mesh_.positions[a];
    const Vector3 n = glm::cross(mesh_.positions[b] - pa, mesh_.positions[c] - pa);
    // The caller may give the corners in either order; outward only has to lie on the right side
    // of the face. For (0,0,0), (1,0,0), (0,0,1) the cross product is (0,-1,0), so with up as
    // outward the dot product is -1 and the last two corners trade places. A triangle without area
    // gives 0 and keeps its order.
    if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

// Shapes cannot nest: a second Begin before End would move the start marks, and the first shape's
// vertices would miss their transform.
void MeshBuilder::Begin(const ShapeOptions& options) {
    current_ = options;
    shapeVertexStart_ = mesh_.positions.size();
    shapeIndexStart_ = mesh_.indices.size();
}

void MeshBuilder::End() {
    const Matrix4& m = current_.transform;
    // Normals need the inverse transpose to stay perpendicular under uneven scaling. With a scale
    // of (2,1,1), a normal along (1,1,0) turns to (0.5,1,0), leaning away from the stretched axis.
    // The transform must be invertible, so no axis may be scaled to 0.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    for (size_t i = shapeVertexStart_; i < mesh_.positions.size(); ++i) {
        mesh_.positions[i] = Vector3(m * Vector4(mesh_.positions[i], 1.0f));
        const Vector3 n = math::Normalize(normalMatrix * mesh_.normals[i]);
        mesh_.normals[i] = math::SqrMagnitude(n) > 0.0f ? n : math::kUp;
    }
    // A mirroring transform turns every face inside out; wind them back.
    if (glm::determinant(glm::mat3(m)) < 0.0f)
        for (size_t i = shapeIndexStart_; i + 2 < mesh_.indices.size(); i += 3)
            std::swap(mesh_.indices[i + 1], mesh_.indices[i + 2]);
}

// Every face has four vertices of its own, 24 in all, so the normals stay flat and the edges
// sharp.
MeshBuilder& MeshBuilder::AddBox(const Vector3& size, const ShapeOptions& options) {
    Begin(options);
    const Vector3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            Vector3 n(0.0f);
            n[axis] = static_cast<float>(sign);
            Vector3 u(0.0f), v(0.0f);
            u[(axis + 1) % 3] = h[(axis + 1) % 3];
            v[(axis + 2) % 3] = h[(axis + 2) % 3];
            // The face's centre; u and v reach from it to the edges along the other two axes. For
            // size (2,4,6), axis 0 and sign 1, c is (1,0,0), u is (0,2,0) and v is (0,0,3), which
            // puts the corners at (1,±2,±3). Triangle settles the winding, which would otherwise
            // differ between the two signs.
            const Vector3 c = n * h[axis];
            const uint32_t a = Vertex(c - u - v, n, {0, 0});
            const uint32_t b = Vertex(c + u - v, n, {1, 0});
            const uint32_t d = Vertex(c + u + v, n, {1, 1});
            const uint32_t e = Vertex(c - u + v, n, {0, 1});
            Triangle(a, b, d, n);
            Triangle(a, d, e, n);
        }
    }
    End();
    return *this;
}

// Bevels only the four edges that run along z; the outline at both ends keeps its sharp rim.
MeshBuilder& MeshBuilder::AddChamferedBox(const Vector3& size, float chamfer,
                                          const ShapeOptions& options) {
    const Vector3 h = size * 0.5f;
    // A cut can take no more than half the shorter of x and y, or the outline would cross itself.
    // With half sizes 1 and 0.5, a chamfer of 0.8 becomes 0.5.
    const float c = std::clamp(chamfer, 0.0f, std::min(h.x, h.y));
    // Must come before Begin, as AddBox opens and closes the shape itself.
    if (c <= 0.0f) return AddBox(size, options);
    Begin(options);
    // The outline across z, anticlockwise seen from +z.
    const Vector2 ring[8] = {{h.x, -h.y + c}, {h.x, h.y - c},   {h.x - c, h.y},   {-h.x + c, h.y},
                             {-h.x, h.y - c}, {-h.x, -h.y + c}, {-h.x + c, -h.y}, {h.x - c, -h.y}};
    for (int i = 0; i < 8; ++i) {
        const Vector2 a = ring[i], b = ring[(i + 1) % 8];
        // The edge turned a quarter clockwise, which points outward because the ring runs
        // anticlockwise. The first edge goes straight up at x = h.x, so its normal is +x.
        const Vector3 n = math::Normalize(Vector3(b.y - a.y, a.x - b.x, 0.0f));
        const uint32_t v0 = Vertex({a.x, a.y, -h.z}, n, {0, 0});
        const uint32_t v1 = Vertex({b.x, b.y, -h.z}, n, {1, 0});
        const uint32_t v2 = Vertex({b.x, b.y, h.z}, n, {1, 1});
        const uint32_t v3 = Vertex({a.x, a.y, h.z}, n, {0, 1});
        Triangle(v0, v1, v2, n);
        Triangle(v0, v2, v3, n);
    }
    for (float side : {-1.0f, 1.0f}) {
        const Vector3 n(0.0f, 0.0f, side);
        const uint32_t centre = Vertex({0.0f, 0.0f, side * h.z}, n, {0.5f, 0.5f});
        uint32_t first = 0, previous = 0;
        for (int i = 0; i <= 8; ++i) {
            const Vector2 p = ring[i % 8];
            // The ninth step returns to the first rim vertex, closing the fan without a duplicate.
            const uint32_t v = i == 8 ? first : Vertex({p.x, p.y, side * h.z}, n, {0.5f, 0.5f});
            if (i == 0) first = v;
            if (i > 0) Triangle(centre, previous, v, n);
            previous = v;
        }
    }
    End();
    return *this;
}

// Lays out rings + 1 rows from the top pole to the bottom one, each with segments + 1 vertices.
// The last column repeats the first position with u = 1, so the texture does not run backwards
// across the seam. The smallest sphere, 3 segments by 2 rings, has 12 vertices and 6 triangles.
MeshBuilder& MeshBuilder::AddSphere(float radius, int segments, int rings,
                                    const ShapeOptions& options) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    Begin(options);
    const uint32_t base = static_cast<uint32_t>(mesh_.positions.size());
    for (int i = 0; i <= rings; ++i) {
        const float theta = math::kPi * static_cast<float>(i) / static_cast<float>(rings);
        for (int j = 0; j <= segments; ++j) {
            const float phi = kTwoPi * static_cast<float>(j) / static_cast<float>(segments);
            const Vector3 n(std::sin(theta) * std::cos(phi), std::cos(theta),
                            std::sin(theta) * std::sin(phi));
            Vertex(n * radius, n,
                   {static_cast<float>(j) / static_cast<float>(segments),
                    1.0f - static_cast<float>(i) / static_cast<float>(rings)});
        }
    }
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (uint32_t i = 0; i < static_cast<uint32_t>(rings); ++i) {
        for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
            const uint32_t a = base + i * row + j, b = a + row, c = b + 1, d = a + 1;
            // Two opposite corners added together point away from the centre. This holds because
            // the sphere still sits at the local origin; End moves it later.
            const Vector3 out = mesh_.positions[a] + mesh_.positions[c];
            // At the poles one side of the quad shrinks to a point: b and c meet in the last band,
            // a and d in the first. The triangle that would have no area is left out.
            if (i != static_cast<uint32_t>(rings - 1)) Triangle(a, b, c, out);
            if (i != 0) Triangle(a, c, d, out);
        }
    }
    End();
    return *this;
}

MeshBuilder& MeshBuilder::AddCapsule(float radius, float height, int segments, int capRings,
                                     const ShapeOptions& options) {
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 1);
    // The height includes both caps: radius 0.5 and height 2 leave 0.5 from the middle to each
    // equator. A height under twice the radius gives a plain sphere, taller than asked for.
    const float half = std::max(0.0f, height * 0.5f - radius);
    Begin(options);
    const uint32_t base = static_cast<uint32_t>(mesh_.positions.size());
    // Two hemispheres; the equator ring appears twice (top and bottom offset) and
    // the band between them is the cylindrical side.
    const int rows = 2 * capRings + 2;
    for (int r = 0; r < rows; ++r) {
        const bool top = r <= capRings;
        // Steps back by one after the top half so that the equator's angle is used twice. With 6
        // cap rings, rows 6 and 7 both have i = 6, the first raised by half and the second lowered
        // by it; row 13 ends at i = 12, the bottom pole.
        const int i = top ? r : r - 1;
        const float theta = math::kPi * 0.5f * static_cast<float>(i) / static_cast<float>(capRings);
        const float offset = top ? half : -half;
        for (int j = 0; j <= segments; ++j) {
            const float phi = kTwoPi * static_cast<float>(j) / static_cast<float>(segments);
            const Vector3 n(std::sin(theta) * std::cos(phi), std::cos(theta),
                            std::sin(theta) * std::sin(phi));
            const Vector3 p = n * radius + Vector3(0, offset, 0);
            Vertex(p, n,
                   {static_cast<float>(j) / static_cast<float>(segments),
                    0.5f + p.y / std::max(height, 1e-4f)});
        }
    }
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (uint32_t i = 0; i + 1 < static_cast<uint32_t>(rows); ++i) {
        for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
            const uint32_t a = base + i * row + j, b = a + row, c = b + 1, d = a + 1;
            // Normals rather than positions, as they are free of the caps' vertical offset.
            const Vector3 out = mesh_.normals[a] + mesh_.normals[c];
            if (i != static_cast<uint32_t>(rows - 2)) Triangle(a, b, c, out);
            if (i != 0) Triangle(a, c, d, out);
        }
    }
    End();
    return *this;
}

// A flat disc with vertices of its own, because the side's normals at the same rim point
// elsewhere. It must be called between Begin and End. The rim has segments + 1 vertices, the last
// on top of the first, so centre + 2 + j stays inside the disc for the last triangle.
void MeshBuilder::Cap(float y, float radius, int segments, const Vector3& normal) {
    const uint32_t centre = Vertex(Vector3(0, y, 0), normal, {0.5f, 0.5f});
    for (int j = 0; j <= segments; ++j) {
        const float phi = kTwoPi * static_cast<float>(j) / static_cast<float>(segments);
        Vertex(Vector3(std::cos(phi) * radius, y, std::sin(phi) * radius), normal,
               {0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
    }
    for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j)
        Triangle(centre, centre + 1 + j, centre + 2 + j, normal);
}

MeshBuilder& MeshBuilder::AddCylinder(float radius, float height, int segments,
                                      const ShapeOptions& options) {
    // With two segments the neighbouring side normals would cancel out and leave Triangle no
    // outward direction; at three their sum still has length 1.
    segments = std::max(segments, 3);
    Begin(options);
    const float h = height * 0.5f;
    const uint32_t side = static_cast<uint32_t>(mesh_.positions.size());
    for (int j = 0; j <= segments; ++j) {
        const float t = static_cast<float>(j) / static_cast<float>(segments);
        const Vector3 n(std::cos(kTwoPi * t), 0.0f, std::sin(kTwoPi * t));
        Vertex(n * radius + Vector3(0, -h, 0), n, {t, 0});
        Vertex(n * radius + Vector3(0, h, 0), n, {t, 1});
    }
    for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
        // Side vertices come in pairs, bottom then top: a and a + 1 on this column, a + 2 and a +
        // 3 on the next.
        const uint32_t a = side + 2 * j;
        const Vector3 out = mesh_.normals[a] + mesh_.normals[a + 2];
        Triangle(a, a + 1, a + 3, out);
        Triangle(a, a + 3, a + 2, out);
    }
    Cap(-h, radius, segments, Vector3(0, -1, 0));
    Cap(h, radius, segments, math::kUp);
    End();
    return *this;
}

MeshBuilder& MeshBuilder::AddCone(float radius, float height, int segments,
                                  const ShapeOptions& options) {
    segments = std::max(segments, 3);
    Begin(options);
    const float h = height * 0.5f;
    // The slant normal: perpendicular to the side line from base rim to apex.
    const float slope = radius / std::max(height, 1e-6f);
    for (int j = 0; j < segments; ++j) {
        const float t0 = static_cast<float>(j) / static_cast<float>(segments);
        const float t1 = static_cast<float>(j + 1) / static_cast<float>(segments);
        const float tm = 0.5f * (t0 + t1);
        auto rim = [&](float t) {
            return Vector3(std::cos(kTwoPi * t) * radius, -h, std::sin(kTwoPi * t) * radius);
        };
        auto normal = [&](float t) {
            return math::Normalize(Vector3(std::cos(kTwoPi * t), slope, std::sin(kTwoPi * t)));
        };
        const uint32_t a = Vertex(rim(t0), normal(t0), {t0, 0});
        const uint32_t b = Vertex(rim(t1), normal(t1), {t1, 0});
        // The tip has no single normal, so each segment gets its own tip vertex facing the middle
        // of that segment. The rim normals match between neighbours, which keeps the shading
        // smooth around the base.
        const uint32_t c = Vertex(Vector3(0, h, 0), normal(tm), {tm, 1});
        Triangle(a, b, c, normal(tm));
    }
    Cap(-h, radius, segments, Vector3(0, -1, 0));
    End();
    return *this;
}

// Centred on the origin and facing up, with one more vertex than cells each way. A width of 4 in 2
// subdivisions puts the columns at x = -2, 0 and 2.
MeshBuilder& MeshBuilder::AddPlane(float width, float depth, int subdivisions,
                                   const ShapeOptions& options) {
    subdivisions = std::max(subdivisions, 1);
    Begin(options);
    const uint32_t base = static_cast<uint32_t>(mesh_.positions.size());
    const uint32_t row = static_cast<uint32_t>(subdivisions + 1);
    for (int z = 0; z <= subdivisions; ++z) {
        for (int x = 0; x <= subdivisions; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(subdivisions);
            const float v = static_cast<float>(z) / static_cast<float>(subdivisions);
            Vertex(Vector3((u - 0.5f) * width, 0.0f, (v - 0.5f) * depth), math::kUp, {u, v});
        }
    }
    for (uint32_t z = 0; z < static_cast<uint32_t>(subdivisions); ++z) {
        for (uint32_t x = 0; x < static_cast<uint32_t>(subdivisions); ++x) {
            const uint32_t a = base + z * row + x, b = a + 1, c = a + row + 1, d = a + row;
            Triangle(a, b, c, math::kUp);
            Triangle(a, c, d, math::kUp);
        }
    }
    End();
    return *this;
}

MeshBuilder& MeshBuilder::AddHeightfield(const HeightfieldDef& def, const ShapeOptions& options) {
    // Negative counts become 0 before the cast, which would otherwise turn them into huge sizes.
    const size_t needed = static_cast<size_t>(std::max(def.samplesX, 0)) *
                          static_cast<size_t>(std::max(def.samplesZ, 0));
    if (def.samplesX < 2 || def.samplesZ < 2 || def.heights.size() < needed) {
        Log::Error(
            "MeshBuilder::AddHeightfield: a {} x {} grid needs at least 2 x 2 samples and {} "
            "heights, got {}; fill HeightfieldDef::heights row by row",
            def.samplesX, def.samplesZ, needed, def.heights.size());
        // Nothing has been added yet, so the builder is as it was and the chain of calls can go
        // on.
        return *this;
    }
    Begin(options);
    const uint32_t base = static_cast<uint32_t>(mesh_.positions.size());
    const float s = def.cellSize;
    for (int z = 0; z < def.samplesZ; ++z) {
        for (int x = 0; x < def.samplesX; ++x) {
            // Central differences give smooth shading that matches the slope.
            const float dx = def.HeightAt(x + 1, z) - def.HeightAt(x - 1, z);
            const float dz = def.HeightAt(x, z + 1) - def.HeightAt(x, z - 1);
            // Counts the cells the difference really spans: two inside, one on the border, where
            // HeightAt repeats the edge sample. For heights 1, 2, 4 and a cell size of 1, the
            // middle slope is 3 / 2 = 1.5 and the left one 1 / 1 = 1. The cell size must not be 0.
            const float sx = s * static_cast<float>((x > 0) + (x < def.samplesX - 1));
            const float sz = s * static_cast<float>((z > 0) + (z < def.samplesZ - 1));
            const Vector3 n = math::Normalize(Vector3(-dx / sx, 1.0f, -dz / sz));
            const Vector3 p(static_cast<float>(x) * s, def.HeightAt(x, z),
                            static_cast<float>(z) * s);
            const uint32_t v =
                Vertex(p, n,
                       {static_cast<float>(x) / static_cast<float>(def.samplesX - 1),
                        static_cast<float>(z) / static_cast<float>(def.samplesZ - 1)});
            if (def.colorize) {
                // The colour callback gets the position with the transform applied, but the normal
                // as it was before it. Its result replaces the colour Vertex stored, hence the
                // tint is multiplied in again.
                const Vector3 wp = Vector3(options.transform * Vector4(p, 1.0f));
                mesh_.colors[v] = def.colorize(wp, n) * options.color;
            }
        }
    }
    const uint32_t row = static_cast<uint32_t>(def.samplesX);
    for (uint32_t z = 0; z + 1 < static_cast<uint32_t>(def.samplesZ); ++z) {
        for (uint32_t x = 0; x + 1 < row; ++x) {
            const uint32_t a = base + z * row + x, b = a + 1, c = a + row + 1, d = a + row;
            Triangle(a, b, c, math::kUp);
            Triangle(a, c, d, math::kUp);
        }
    }
    End();
    return *this;
}

MeshBuilder& MeshBuilder::AddMesh(const Mesh& mesh, const ShapeOptions& options) {
    if (!mesh.IsValid()) {
        Log::Error("MeshBuilder::AddMesh: mesh '{}' has mismatched arrays or indices out of "
                   "range; skipped",
                   mesh.name);
        return *this;
    }
    Begin(options);
    const uint32_t base = static_cast<uint32_t>(mesh_.positions.size());
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vector3 n = mesh.normals.empty() ? math::kUp : mesh.normals[i];
        const Vector2 uv = mesh.uvs.empty() ? Vector2(0.0f) : mesh.uvs[i];
        const uint32_t v = Vertex(mesh.positions[i], n, uv);
        if (!mesh.colors.empty()) mesh_.colors[v] = mesh.colors[i] * options.color;
    }
    // Added directly rather than through Triangle, so the source's own winding is kept; End still
    // turns it over for a mirroring transform.
    for (uint32_t i : mesh.indices) mesh_.indices.push_back(base + i);
    End();
    return *this;
}

MeshPtr MeshBuilder::Build(std::string name) {
    auto out = std::make_shared<Mesh>(std::move(mesh_));
    out->name = std::move(name);
    // Computes the bounds, which no step before this has done for the gathered arrays.
    out->MarkModified();
    // A moved-from mesh has no promised contents, so a fresh one takes its place and the builder
    // can be used again.
    mesh_ = Mesh{};
    shapeVertexStart_ = shapeIndexStart_ = 0;
    return out;
}

MeshPtr MeshBuilder::Box(const Vector3& size, const Color& color) {
    return MeshBuilder().AddBox(size, {.color = color}).Build("Box");
}
MeshPtr MeshBuilder::Sphere(float radius, int segments, int rings, const Color& color) {
    return MeshBuilder().AddSphere(radius, segments, rings, {.color = color}).Build("Sphere");
}
// Fixed at 16 segments and 6 rings a cap: 14 rows of 17 vertices, 238 in all.
MeshPtr MeshBuilder::Capsule(float radius, float height, const Color& color) {
    return MeshBuilder().AddCapsule(radius, height, 16, 6, {.color = color}).Build("Capsule");
}
MeshPtr MeshBuilder::Cylinder(float radius, float height, int segments, const Color& color) {
    return MeshBuilder().AddCylinder(radius, height, segments, {.color = color}).Build("Cylinder");
}
MeshPtr MeshBuilder::Cone(float radius, float height, int segments, const Color& color) {
    return MeshBuilder().AddCone(radius, height, segments, {.color = color}).Build("Cone");
}
MeshPtr MeshBuilder::Plane(float width, float depth, int subdivisions, const Color& color) {
    return MeshBuilder().AddPlane(width, depth, subdivisions, {.color = color}).Build("Plane");
}
// A grid that AddHeightfield turns down gives an empty mesh here, not a null pointer.
MeshPtr MeshBuilder::Heightfield(const HeightfieldDef& def) {
    return MeshBuilder().AddHeightfield(def).Build("Heightfield");
}

// Adds up the sizes first so the arrays need not grow while the meshes are copied in. Null entries
// are skipped in both passes; an invalid mesh is counted but then dropped by AddMesh, which only
// leaves spare room. An empty list gives an empty mesh.
MeshPtr MeshBuilder::Merge(const std::vector<MergeItem>& items) {
    MeshBuilder b;
    size_t vertices = 0, indices = 0;
    for (const MergeItem& it : items)
        if (it.mesh) {
            vertices += it.mesh->positions.size();
            indices += it.mesh->indices.size();
        }
    b.mesh_.positions.reserve(vertices);
    b.mesh_.normals.reserve(vertices);
    b.mesh_.colors.reserve(vertices);
    b.mesh_.uvs.reserve(vertices);
    b.mesh_.indices.reserve(indices);
    for (const MergeItem& it : items)
        if (it.mesh) b.AddMesh(*it.mesh, {.transform = it.transform, .color = it.tint});
    return b.Build("Merged");
}

}  // namespace engine
