// MeshBuilder: procedural meshes on the CPU. Shapes are appended one after the
// other (each with its own transform and vertex colour) and Build() hands out
// one mesh, so a tree of a cylinder and a cone is one mesh and one draw.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/math/Math.h"
#include "engine/render/resources/Mesh.h"

namespace engine {

// Where a shape goes inside the mesh being built, and its vertex colour.
struct ShapeOptions {
    Matrix4 transform{1.0f};
    Color color = Color::White();
};

// A grid of heights: samplesX columns along +x and samplesZ rows along +z,
// row-major (index = z * samplesX + x), spaced cellSize metres apart. The mesh
// spans x in [0, (samplesX - 1) * cellSize] and z likewise, y = height, so the
// physics terrain built from the same grid lines up with it.
struct HeightfieldDef {
    int samplesX = 0;
    int samplesZ = 0;
    float cellSize = 1.0f;
    std::vector<float> heights;
    // Vertex colour from the world position and unit normal (e.g. grass on flat
    // ground, rock on slopes). Unset: white.
    std::function<Color(const Vector3& position, const Vector3& normal)> colorize;

    float HeightAt(int x, int z) const;
};

// One source of a merge: a mesh placed by a transform, its colours multiplied by tint.
struct MergeItem {
    const Mesh* mesh = nullptr;
    Matrix4 transform{1.0f};
    Color tint = Color::White();
};

class MeshBuilder {
public:
    // --- Shapes, centred on the origin of their transform ---
    // Axis-aligned box of the given full size.
    MeshBuilder& AddBox(const Vector3& size, const ShapeOptions& options = {});
    // A box whose four edges along z are cut off at 45 degrees by `chamfer`
    // metres: stocks and receivers that read as shaped parts, not crates.
    MeshBuilder& AddChamferedBox(const Vector3& size, float chamfer,
                                 const ShapeOptions& options = {});
    MeshBuilder& AddSphere(float radius, int segments = 24, int rings = 16,
                           const ShapeOptions& options = {});
    // Along y; height is the full length including both caps (at least 2 * radius).
    MeshBuilder& AddCapsule(float radius, float height, int segments = 16, int capRings = 6,
                            const ShapeOptions& options = {});
    // Along y, closed at both ends.
    MeshBuilder& AddCylinder(float radius, float height, int segments = 16,
                             const ShapeOptions& options = {});
    // Base at y = -height / 2, apex at +height / 2, closed base.
    MeshBuilder& AddCone(float radius, float height, int segments = 16,
                         const ShapeOptions& options = {});
    // In the xz plane facing +y; subdivisions quads along each side.
    MeshBuilder& AddPlane(float width, float depth, int subdivisions = 1,
                          const ShapeOptions& options = {});
    // Grids smaller than 2 x 2 or with too few heights add nothing (with a log line).
    MeshBuilder& AddHeightfield(const HeightfieldDef& def, const ShapeOptions& options = {});
    // Another mesh's triangles, transformed, its colours multiplied by the option colour.
    MeshBuilder& AddMesh(const Mesh& mesh, const ShapeOptions& options = {});

    size_t vertexCount() const { return mesh_.positions.size(); }
    // The mesh built so far (with bounds); the builder starts empty again.
    MeshPtr Build(std::string name = {});

    // --- One-shape shortcuts ---
    static MeshPtr Box(const Vector3& size, const Color& color = Color::White());
    static MeshPtr Sphere(float radius, int segments = 24, int rings = 16,
                          const Color& color = Color::White());
    static MeshPtr Capsule(float radius, float height, const Color& color = Color::White());
    static MeshPtr Cylinder(float radius, float height, int segments = 16,
                            const Color& color = Color::White());
    static MeshPtr Cone(float radius, float height, int segments = 16,
                        const Color& color = Color::White());
    static MeshPtr Plane(float width, float depth, int subdivisions = 1,
                         const Color& color = Color::White());
    static MeshPtr Heightfield(const HeightfieldDef& def);
    // Many placed meshes as one (static batching of props).
    static MeshPtr Merge(const std::vector<MergeItem>& items);

private:
    uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& uv);
    // Adds a triangle, turned so that its face points along `outward`.
    void Triangle(uint32_t a, uint32_t b, uint32_t c, const Vector3& outward);
    // A flat disc at height y facing `normal`: the end of a cylinder or a cone.
    void Cap(float y, float radius, int segments, const Vector3& normal);
    void Begin(const ShapeOptions& options);
    void End();

    Mesh mesh_;
    size_t shapeVertexStart_ = 0;
    size_t shapeIndexStart_ = 0;
    ShapeOptions current_;
};

}  // namespace engine
