/*
 * Builds a low-polygon mesh for each kind of prop from coloured cylinders, cones and spheres, and
 * gives the trunk and stone sizes that go with them. The constructor runs each builder once and
 * files the result under the kind's integer value; stones pass through Roughen on the way. Shapes
 * stand with their foot around y = 0 and use fixed numbers, so each build gives the same mesh.
 * PlacePicture.cpp draws the same trees, bushes and stones as flat silhouettes with sizes and
 * colours of its own, so a visible change here usually needs one there.
 */
#include "content/level/PropMeshes.h"

#include <cmath>

#include "engine/render/tools/MeshBuilder.h"

namespace content {
namespace {

using engine::Color;
using engine::Matrix4;
using engine::MeshBuilder;
using engine::MeshPtr;
using engine::Quaternion;
using engine::Vector3;
namespace math = engine::math;

// Scale is applied first, then rotation, then position, so a squashed sphere is squashed along its
// own axes. The rotation comes last here but second in TRS.
Matrix4 ScaledAt(const Vector3& p, const Vector3& scale = Vector3(1.0f),
                 const Quaternion& r = math::kIdentity) {
    return math::TRS(p, r, scale);
}

const Color kBark = Color::Hex(0x5A4431);
const Color kBarkPale = Color::Hex(0x7A6650);

MeshPtr Acacia() {
    // Flat-topped savanna tree: a leaning trunk splitting into two limbs under a
    // wide, thin canopy.
    MeshBuilder b;
    // Leaning 6 degrees shifts the foot by about 1.6 x tan 6 = 0.17; placing the middle at x =
    // 0.15 brings it back near the origin.
    b.AddCylinder(0.22f, 3.2f, 7,
                  {.transform = ScaledAt({0.15f, 1.6f, 0.0f}, Vector3(1.0f), math::Euler(0, 0, -6)),
                   .color = kBarkPale});
    // The limb's lower end comes to about (0.2, 2.8), inside the trunk that ends near y = 3.2, so
    // no gap shows. Changing the angle or length means moving the position too.
    b.AddCylinder(0.13f, 2.6f, 6,
                  {.transform = ScaledAt({0.9f, 3.9f, 0.2f}, Vector3(1.0f), math::Euler(8, 0, -32)),
                   .color = kBarkPale});
    b.AddCylinder(
        0.12f, 2.4f, 6,
        {.transform = ScaledAt({-0.5f, 3.8f, -0.2f}, Vector3(1.0f), math::Euler(-6, 0, 28)),
         .color = kBarkPale});
    const Color leaf = Color::Hex(0x56702E), leafDark = Color::Hex(0x435A24);
    // About 7.2 wide but only 1.3 thick; the two darker clumps sit slightly lower and break up its
    // outline.
    b.AddSphere(1.0f, 10, 5,
                {.transform = ScaledAt({0.4f, 5.3f, 0.0f}, {3.6f, 0.65f, 3.1f}), .color = leaf});
    b.AddSphere(1.0f, 7, 4,
                {.transform = ScaledAt({1.8f, 5.0f, 0.8f}, {2.0f, 0.5f, 1.8f}), .color = leafDark});
    b.AddSphere(
        1.0f, 7, 4,
        {.transform = ScaledAt({-1.3f, 5.05f, -0.6f}, {2.1f, 0.5f, 1.9f}), .color = leafDark});
    return b.Build("Acacia");
}

MeshPtr Conifer() {
    MeshBuilder b;
    b.AddCylinder(0.28f, 3.0f, 7, {.transform = ScaledAt({0, 1.5f, 0}), .color = kBark});
    const Color needles[3] = {Color::Hex(0x2C4A2A), Color::Hex(0x335532), Color::Hex(0x3B5F36)};
    for (int i = 0; i < 3; ++i) {
        const float fi = static_cast<float>(i);
        // The cones shrink as they climb: radius 2.6, 1.95, 1.3 and height 4.2, 3.5, 2.8, at y =
        // 3.6, 5.7 and 7.8. The spacing of 2.1 is less than their heights, so they overlap into
        // one crown.
        b.AddCone(2.6f - fi * 0.65f, 4.2f - fi * 0.7f, 9,
                  {.transform = ScaledAt({0, 3.6f + fi * 2.1f, 0}), .color = needles[i]});
    }
    return b.Build("Conifer");
}

MeshPtr Broadleaf() {
    MeshBuilder b;
    b.AddCylinder(0.3f, 3.6f, 7, {.transform = ScaledAt({0, 1.8f, 0}), .color = kBark});
    b.AddCylinder(0.14f, 2.0f, 6,
                  {.transform = ScaledAt({0.5f, 3.9f, 0}, Vector3(1.0f), math::Euler(0, 0, -35)),
                   .color = kBark});
    const Color leaf = Color::Hex(0x3F6B2B), leafLight = Color::Hex(0x55803A);
    // Flattened to 0.85, this sphere reaches down to about y = 3.45, just enough to swallow the
    // trunk's top at 3.6. The smaller spheres sit off centre to keep the crown from looking round.
    b.AddSphere(2.3f, 9, 6,
                {.transform = ScaledAt({0, 5.4f, 0}, {1.0f, 0.85f, 1.0f}), .color = leaf});
    b.AddSphere(1.6f, 7, 5, {.transform = ScaledAt({1.5f, 5.0f, 0.6f}), .color = leafLight});
    b.AddSphere(1.5f, 7, 5, {.transform = ScaledAt({-1.2f, 4.9f, -0.9f}), .color = leafLight});
    b.AddSphere(1.3f, 7, 5, {.transform = ScaledAt({0.2f, 6.7f, -0.3f}), .color = leaf});
    return b.Build("Broadleaf");
}

MeshPtr DeadTree() {
    // Bare and grey: a crooked trunk and a few forked limbs, no leaves.
    MeshBuilder b;
    const Color wood = Color::Hex(0x8A7E70), dark = Color::Hex(0x6A6056);
    b.AddCylinder(0.2f, 3.4f, 6,
                  {.transform = ScaledAt({0.1f, 1.7f, 0.0f}, Vector3(1.0f), math::Euler(4, 0, -5)),
                   .color = wood});
    // Angles are in degrees and go to Euler in the order pitch, yaw, roll.
    struct Limb {
        Vector3 at;
        float length, pitch, yaw, roll;
    };
    // The last, short limb crosses the first near its upper end, around (1.4, 4.8), to form a
    // fork; move one and the other has to follow.
    const Limb limbs[] = {{{0.7f, 3.9f, 0.1f}, 2.4f, 6, 0, -38},
                          {{-0.6f, 3.7f, -0.2f}, 2.0f, -8, 20, 34},
                          {{0.2f, 4.3f, 0.5f}, 1.8f, 30, 0, 6},
                          {{1.4f, 4.8f, 0.1f}, 1.1f, 0, 0, -70}};
    for (const Limb& l : limbs)
        b.AddCylinder(
            0.08f, l.length, 5,
            {.transform = ScaledAt(l.at, Vector3(1.0f), math::Euler(l.pitch, l.yaw, l.roll)),
             .color = dark});
    return b.Build("DeadTree");
}

MeshPtr Reed() {
    // A clump of tall thin stems with darker heads, for the water's edge.
    MeshBuilder b;
    const Color stem = Color::Hex(0x7C8A44), head = Color::Hex(0x6A5232);
    // Stems stand 72 degrees apart, with radius and height varied by index to avoid a regular
    // ring. Stem 2 is at 159 degrees, 0.18 out and 2.0 high, with its head at 1.6.
    for (int i = 0; i < 5; ++i) {
        const float a = static_cast<float>(i) * 72.0f + 15.0f;
        const float r = 0.18f + 0.05f * static_cast<float>(i % 2);
        const float h = 1.5f + 0.25f * static_cast<float>(i % 3);
        const Vector3 base{r * std::cos(a * math::kDeg2Rad), 0.0f,
                           r * std::sin(a * math::kDeg2Rad)};
        b.AddCone(0.05f, h, 3,
                  {.transform = ScaledAt(base + Vector3(0, h * 0.5f, 0), Vector3(1.0f),
                                         math::Euler(6.0f, a, 0)),
                   .color = stem});
        // Stems 0, 2 and 4 carry heads; the other two stay bare.
        if (i % 2 == 0)
            b.AddCylinder(0.05f, 0.3f, 4,
                          {.transform = ScaledAt(base + Vector3(0, h * 0.8f, 0)), .color = head});
    }
    return b.Build("Reed");
}

MeshPtr Bush() {
    MeshBuilder b;
    const Color c0 = Color::Hex(0x46682C), c1 = Color::Hex(0x577A34);
    // All three spheres reach a little below y = 0, here to 0.55 - 0.72 = -0.17, so the bush does
    // not appear to float on uneven ground.
    b.AddSphere(0.9f, 7, 4,
                {.transform = ScaledAt({0, 0.55f, 0}, {1.2f, 0.8f, 1.0f}), .color = c0});
    b.AddSphere(0.65f, 6, 4,
                {.transform = ScaledAt({0.8f, 0.4f, 0.3f}, {1.0f, 0.8f, 1.0f}), .color = c1});
    b.AddSphere(0.6f, 6, 4,
                {.transform = ScaledAt({-0.7f, 0.35f, -0.2f}, {1.0f, 0.8f, 1.0f}), .color = c1});
    return b.Build("Bush");
}

// Knocks each vertex in or out by a repeatable amount so a sphere reads as stone.
MeshPtr Roughen(MeshPtr mesh, float amount, float seed) {
    // The offset depends only on a vertex's position, so vertices that share a position move
    // together and no seam opens. Scaling is about the mesh's origin, and amount bounds it: 0.22
    // keeps the factor within 0.78 to 1.22. The mesh is changed in place.
    for (Vector3& p : mesh->positions) {
        const float n = std::sin(p.x * 5.1f + seed) * std::sin(p.y * 4.3f + seed * 2.0f) *
                        std::sin(p.z * 4.7f - seed);
        p *= 1.0f + amount * n;
    }
    // The old normals belong to the smooth sphere, so they are rebuilt after the move, before the
    // mesh is marked as modified.
    mesh->RecalculateNormals();
    mesh->MarkModified();
    return mesh;
}

MeshPtr Rock() {
    MeshBuilder b;
    // Before roughening it spans y = -0.5 to 1.0, so a third of its height is buried.
    b.AddSphere(
        1.0f, 7, 5,
        {.transform = ScaledAt({0, 0.25f, 0}, {1.3f, 0.75f, 1.0f}), .color = Color::Hex(0x8A857C)});
    return Roughen(b.Build("Rock"), 0.22f, 1.3f);
}

MeshPtr Boulder() {
    MeshBuilder b;
    b.AddSphere(
        1.0f, 8, 6,
        {.transform = ScaledAt({0, 0.7f, 0}, {1.6f, 1.2f, 1.3f}), .color = Color::Hex(0x7E786D)});
    // A smaller stone against the first; both are roughened in one pass, with another seed than
    // Rock so the dents differ.
    b.AddSphere(0.7f, 7, 5,
                {.transform = ScaledAt({1.2f, 0.35f, 0.5f}, {1.0f, 0.8f, 1.1f}),
                 .color = Color::Hex(0x948E82)});
    return Roughen(b.Build("Boulder"), 0.18f, 2.9f);
}

MeshPtr GrassTuft() {
    MeshBuilder b;
    const Color blade = Color::Hex(0x6E8C38), tip = Color::Hex(0x8FA048);
    for (int i = 0; i < 3; ++i) {
        const float a = static_cast<float>(i) * 120.0f;
        // Blades are 0.70, 0.82 and 0.94 long but all placed at 0.33, so their lower ends dip
        // slightly into the ground. Three sides are the fewest a cone can have, which keeps a tuft
        // cheap.
        b.AddCone(0.07f, 0.7f + 0.12f * static_cast<float>(i % 3), 3,
                  {.transform = ScaledAt({0.12f * std::cos(a * math::kDeg2Rad), 0.33f,
                                          0.12f * std::sin(a * math::kDeg2Rad)},
                                         Vector3(1.0f), math::Euler(14.0f, a, 0)),
                   .color = (i % 2) ? blade : tip});
    }
    return b.Build("GrassTuft");
}

}  // namespace

// The slot is the enum's value, so reordering PropKind is harmless here, but a new kind needs its
// own line.
PropMeshes::PropMeshes() {
    meshes_[static_cast<int>(PropKind::Acacia)] = Acacia();
    meshes_[static_cast<int>(PropKind::Conifer)] = Conifer();
    meshes_[static_cast<int>(PropKind::Broadleaf)] = Broadleaf();
    meshes_[static_cast<int>(PropKind::DeadTree)] = DeadTree();
    meshes_[static_cast<int>(PropKind::Bush)] = Bush();
    meshes_[static_cast<int>(PropKind::Rock)] = Rock();
    meshes_[static_cast<int>(PropKind::Boulder)] = Boulder();
    meshes_[static_cast<int>(PropKind::GrassTuft)] = GrassTuft();
    meshes_[static_cast<int>(PropKind::Reed)] = Reed();
}

// Sizes are for a prop at scale 1, and 0 means the kind has no trunk. They are kept by hand close
// to the cylinders above, such as 0.3 for the conifer's 0.28, so change both together.
float PropMeshes::TrunkRadius(PropKind kind) {
    switch (kind) {
        case PropKind::Acacia:
            return 0.25f;
        case PropKind::Conifer:
            return 0.3f;
        case PropKind::Broadleaf:
            return 0.32f;
        case PropKind::DeadTree:
            return 0.2f;
        default:
            return 0.0f;
    }
}

// Not the length of the trunk cylinder: the conifer gives 8, though its cylinder is 3 long and the
// rest is crown. It must name the same kinds as TrunkRadius, or a trunk would have a radius
// without a height.
float PropMeshes::TrunkHeight(PropKind kind) {
    switch (kind) {
        case PropKind::Acacia:
            return 5.0f;
        case PropKind::Conifer:
            return 8.0f;
        case PropKind::Broadleaf:
            return 5.5f;
        case PropKind::DeadTree:
            return 4.0f;
        default:
            return 0.0f;
    }
}

// One radius stands for an uneven shape: the rock is 1.3 by 1.0 across before roughening and gives
// 0.8. Kinds with a trunk return 0 here, so no kind counts as both.
float PropMeshes::StoneRadius(PropKind kind) {
    switch (kind) {
        case PropKind::Rock:
            return 0.8f;
        case PropKind::Boulder:
            return 1.3f;
        default:
            return 0.0f;
    }
}

}  // namespace content
