// Procedural meshes: valid arrays, outward-facing triangles, bounds, merging.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/tools/MeshBuilder.h"

using namespace engine;

namespace {

// Every non-degenerate triangle faces away from the shape's centre and agrees
// with its vertex normals (the renderer culls back faces).
void ExpectOutwardFacing(const Mesh& m, const Vector3& centre) {
    // This check comes first because the loop uses the indices to read positions and normals. A
    // failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(m.IsValid());
    int checked = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vector3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                      c = m.positions[m.indices[i + 2]];
        const Vector3 n = glm::cross(b - a, c - a);
        // The length of n is twice the triangle's area. Near zero its direction means nothing, so
        // such a triangle is skipped.
        if (glm::length(n) < 1e-7f) continue;
        const Vector3 mid = (a + b + c) / 3.0f;
        // Comparing with the direction from the centre works only for shapes whose faces all look
        // away from that point, such as convex ones.
        EXPECT_GT(glm::dot(n, mid - centre), 0.0f) << "triangle " << i / 3 << " faces inwards";
        EXPECT_GT(glm::dot(n, m.normals[m.indices[i]]), 0.0f) << "normal disagrees at " << i / 3;
        ++checked;
    }
    // Without this, a mesh made only of degenerate triangles would pass with nothing checked.
    EXPECT_GT(checked, 0);
}

}  // namespace

TEST(MeshBuilderTest, ClosedShapesFaceOutwardWithTightBounds) {
    struct Case {
        const char* name;
        MeshPtr mesh;
        Vector3 size;
    };
    // Sizes are full extents: a sphere of radius 1.5 measures 3 across, and the capsule's height
    // of 3 includes its round ends.
    const Case cases[] = {
        {"box", MeshBuilder::Box({2, 4, 6}), {2, 4, 6}},
        {"sphere", MeshBuilder::Sphere(1.5f, 16, 8), {3, 3, 3}},
        {"capsule", MeshBuilder::Capsule(0.5f, 3.0f), {1, 3, 1}},
        {"cylinder", MeshBuilder::Cylinder(1.0f, 2.0f, 12), {2, 2, 2}},
        {"cone", MeshBuilder::Cone(1.0f, 3.0f, 12), {2, 3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectOutwardFacing(*c.mesh, Vector3(0.0f));
        const Vector3 size = c.mesh->bounds().size();
        // The tolerance is relative, 2 percent of each extent: 0.06 for a size of 3.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(size[k], c.size[k], 0.02f * c.size[k]);
        EXPECT_EQ(c.mesh->colors.size(), c.mesh->positions.size());
        EXPECT_EQ(c.mesh->uvs.size(), c.mesh->positions.size());
    }
}

TEST(MeshBuilderTest, TransformsAndMirrorsKeepFacesOutward) {
    MeshBuilder b;
    const Vector3 at(10, 0, -4);
    // A negative scale mirrors the box; its faces must be re-wound.
    b.AddBox({1, 1, 1}, {.transform = math::TRS(at, math::Euler(0, 30, 0), {-2, 1, 1}),
                         .color = Color::Red()});
    MeshPtr m = b.Build("mirrored");
    // Outward is judged from the box's own centre, which the transform moved to this point; the
    // origin would give wrong answers.
    ExpectOutwardFacing(*m, at);
    EXPECT_EQ(m->colors.front(), Color::Red());
    EXPECT_EQ(b.vertexCount(), 0u) << "Build starts the builder afresh";
}

TEST(MeshBuilderTest, HeightfieldFollowsTheGridAndSlopes) {
    HeightfieldDef def;
    def.samplesX = 5;
    def.samplesZ = 4;
    def.cellSize = 2.0f;
    // A ramp rising 1 m per metre along +x.
    for (int z = 0; z < def.samplesZ; ++z)
        for (int x = 0; x < def.samplesX; ++x) def.heights.push_back(2.0f * static_cast<float>(x));
    // The comparison is strict, so samples at exactly x = 4 are green and the next column, at x =
    // 6, is red.
    def.colorize = [](const Vector3& p, const Vector3&) {
        return p.x > 4 ? Color::Red() : Color::Green();
    };
    MeshPtr m = MeshBuilder::Heightfield(def);
    ASSERT_TRUE(m->IsValid());
    EXPECT_EQ(m->vertexCount(), 20u);
    // Five by four samples enclose 4 * 3 cells, each split into two triangles: 24.
    EXPECT_EQ(m->triangleCount(), 2u * 4u * 3u);
    // The far corner is at (5 - 1) * 2 = 8 along x and (4 - 1) * 2 = 6 along z. The highest sample
    // is 2 * 4 = 8.
    EXPECT_NEAR(m->bounds().max().x, 8.0f, 1e-5f);
    EXPECT_NEAR(m->bounds().max().z, 6.0f, 1e-5f);
    EXPECT_NEAR(m->bounds().max().y, 8.0f, 1e-5f);
    // Sample (2, 1) sits at x = 4, z = 2, height 4; its normal leans back against the slope.
    const size_t i = 1 * 5 + 2;
    // Samples are stored row by row along x, so (2, 1) has index 1 * 5 + 2 = 7.
    EXPECT_EQ(m->positions[i], Vector3(4, 4, 2));
    // With a slope of 1 the normal is (-1, 1, 0) divided by its length, the square root of 2.
    EXPECT_NEAR(m->normals[i].x, -std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(m->normals[i].y, std::sqrt(0.5f), 1e-4f);
    EXPECT_EQ(m->colors[i], Color::Green());
    EXPECT_EQ(m->colors[i + 1], Color::Red());
    for (size_t t = 0; t < m->indices.size(); t += 3) {
        const Vector3 a = m->positions[m->indices[t]];
        const Vector3 n =
            glm::cross(m->positions[m->indices[t + 1]] - a, m->positions[m->indices[t + 2]] - a);
        EXPECT_GT(n.y, 0.0f) << "terrain triangles face the sky";
    }
}

TEST(MeshBuilderTest, BadHeightfieldGivesEmptyMesh) {
    HeightfieldDef def;
    def.samplesX = 3;
    def.samplesZ = 3;
    def.heights = {1, 2, 3};  // 9 needed
    MeshPtr m = MeshBuilder::Heightfield(def);
    // Bad input yields an empty mesh rather than a null pointer, so callers may still dereference
    // the result.
    EXPECT_EQ(m->vertexCount(), 0u);
    EXPECT_TRUE(m->bounds().empty());
}

TEST(MeshBuilderTest, MergePlacesTintsAndOffsetsIndices) {
    MeshPtr box = MeshBuilder::Box({1, 1, 1}, Color(0.5f, 1, 1));
    MeshPtr merged = MeshBuilder::Merge({
        {box.get(), math::TRS({-10, 0, 0}, math::kIdentity, math::kOne), Color::White()},
        {box.get(), math::TRS({10, 0, 0}, math::kIdentity, math::kOne), Color(1, 0, 0)},
        {nullptr, Matrix4(1.0f), Color::White()},
    });
    ASSERT_TRUE(merged->IsValid());
    // Only the two boxes count: the entry with a null mesh is skipped and adds nothing.
    EXPECT_EQ(merged->vertexCount(), 2 * box->vertexCount());
    EXPECT_EQ(merged->triangleCount(), 2 * box->triangleCount());
    // Each box is 1 wide, so it reaches 0.5 beyond its centre at -10 or 10.
    EXPECT_NEAR(merged->bounds().min().x, -10.5f, 1e-5f);
    EXPECT_NEAR(merged->bounds().max().x, 10.5f, 1e-5f);
    // The tint multiplies the mesh's own colours: (0.5, 1, 1) times (1, 0, 0) gives (0.5, 0, 0).
    // The last vertex belongs to the second box.
    EXPECT_EQ(merged->colors.back(), Color(0.5f, 0, 0));
    // The second copy's indices must be shifted past the first copy's vertices, or its triangles
    // would be drawn from the first box.
    EXPECT_GE(merged->indices.back(), box->vertexCount());
}

TEST(MeshBuilderTest, RecalculateNormalsOfAFlatQuadPointsUp) {
    Mesh m;
    m.positions = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
    // The winding decides the direction: the first triangle's edges (0, 0, 1) and (1, 0, 1) have
    // the cross product (0, 1, 0).
    m.indices = {0, 1, 2, 0, 2, 3};
    m.RecalculateNormals();
    for (const Vector3& n : m.normals) EXPECT_NEAR(n.y, 1.0f, 1e-6f);
    // Index 7 points past the four positions and also leaves seven indices, which do not form
    // whole triangles.
    m.indices.push_back(7);
    EXPECT_FALSE(m.IsValid());
}
