/*
 * Keeps GPU copies of meshes and textures, keyed by object address and refreshed when the object's
 * version changes. Drawing an item uploads its mesh if needed, then points the instance attributes
 * at that item's stretch of one shared matrix buffer, so the matrices must be uploaded before the
 * draws that index them. Entries watch their source through weak pointers, which tell a dead
 * object from a new one at the same address. Sizes go to a memory ledger as differences, and the
 * ledger must outlive the cache because destructors still write to it.
 */
#include "engine/render/gl/GLMeshCache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

#include "engine/render/gl/GLMipChain.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

// One vertex as the GPU reads it, 12 + 12 + 4 + 8 = 36 bytes; the stride and offsets in Upload()
// come from this layout.
struct PackedVertex {
    float position[3];
    float normal[3];
    uint32_t rgba;
    float uv[2];
};
static_assert(sizeof(PackedVertex) == 36);

}  // namespace

// The GL objects of one mesh. Destroying it deletes them and takes their bytes off the ledger, so
// the GL context must be current whenever an entry is reset or erased.
struct GLMeshCache::GpuMesh {
    explicit GpuMesh(GpuMemoryLedger& l) : ledger(l) {}
    GpuMemoryLedger& ledger;
    std::weak_ptr<Mesh> owner;
    uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    int64_t bytes = 0;
    ~GpuMesh() {
        ledger.Add(GpuMemoryLedger::Kind::VertexBuffers, -bytes);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
        glDeleteVertexArrays(1, &vao);
    }
};

struct GLMeshCache::GpuTexture {
    explicit GpuTexture(GpuMemoryLedger& l) : ledger(l) {}
    GpuMemoryLedger& ledger;
    std::weak_ptr<const Texture> owner;
    uint64_t version = 0;
    GLuint id = 0;
    int64_t bytes = 0;
    ~GpuTexture() {
        ledger.Add(GpuMemoryLedger::Kind::Textures, -bytes);
        glDeleteTextures(1, &id);
    }
};

GLMeshCache::GLMeshCache(GpuMemoryLedger& ledger) : ledger_(ledger) {
    glGenBuffers(1, &instanceBuffer_);
    const uint32_t white = 0xFFFFFFFFu;
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GLMeshCache::~GLMeshCache() {
    meshes_.clear();
    textures_.clear();
    // The instance buffer is counted by its capacity, not by what the last upload filled. The
    // white texture was never entered, so nothing is subtracted for it.
    ledger_.Add(GpuMemoryLedger::Kind::VertexBuffers, -static_cast<int64_t>(instanceCapacity_));
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteTextures(1, &whiteTexture_);
}

void GLMeshCache::UploadInstances(const std::vector<Matrix4>& instances) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t bytes = instances.size() * sizeof(Matrix4);
    if (bytes > instanceCapacity_) {
        const size_t before = instanceCapacity_;
        // At least doubles, so a slowly rising count seldom reallocates: with room for 100
        // matrices (6400 bytes), asking for 101 makes room for 200. The old contents are dropped,
        // and the whole list is written again below.
        instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
        ledger_.Add(GpuMemoryLedger::Kind::VertexBuffers,
                    static_cast<int64_t>(instanceCapacity_) - static_cast<int64_t>(before));
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                     GL_STREAM_DRAW);
    }
    if (bytes > 0)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

GLMeshCache::GpuMesh* GLMeshCache::Upload(const MeshPtr& mesh) {
    auto& slot = meshes_[mesh.get()];
    // The address may belong to a mesh that died and a new one took its place.
    if (slot && (slot->owner.expired() || slot->owner.lock() != mesh)) slot.reset();
    // Edits to the mesh's arrays reach the GPU only if version() changes with them.
    if (slot && slot->version == mesh->version()) return slot.get();
    if (!mesh->IsValid()) {
        if (!slot) Log::Error("renderer: mesh '{}' has mismatched arrays; not drawn", mesh->name);
        return nullptr;
    }
    if (!slot) {
        slot = std::make_unique<GpuMesh>(ledger_);
        glGenVertexArrays(1, &slot->vao);
        glGenBuffers(1, &slot->vbo);
        glGenBuffers(1, &slot->ibo);
        glBindVertexArray(slot->vao);
        glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->ibo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(PackedVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(PackedVertex),
                              reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(PackedVertex),
                              reinterpret_cast<void*>(offsetof(PackedVertex, rgba)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(PackedVertex),
                              reinterpret_cast<void*>(offsetof(PackedVertex, uv)));
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // Attributes 4 to 7 are the matrix's four columns, stepping once per instance. Draw() sets
        // their pointers, since the offset differs from item to item.
        for (GLuint i = 0; i < 4; ++i) {
            glEnableVertexAttribArray(4 + i);
            glVertexAttribDivisor(4 + i, 1);
        }
    }
    slot->owner = mesh;
    slot->version = mesh->version();
    std::vector<PackedVertex> packed(mesh->positions.size());
    for (size_t i = 0; i < packed.size(); ++i) {
        PackedVertex& v = packed[i];
        const Vector3& p = mesh->positions[i];
        // Optional arrays left empty get defaults: normal up, uv zero, colour white. Those present
        // are indexed by position number, so they must be as long as the positions.
        const Vector3 n = mesh->normals.empty() ? Vector3(0, 1, 0) : mesh->normals[i];
        const Vector2 uv = mesh->uvs.empty() ? Vector2(0.0f) : mesh->uvs[i];
        v = {{p.x, p.y, p.z},
             {n.x, n.y, n.z},
             mesh->colors.empty() ? 0xFFFFFFFFu : mesh->colors[i].ToRGBA8(),
             {uv.x, uv.y}};
    }
    // The index buffer binding belongs to the vertex array, so this one must be bound before the
    // index upload, or the indices would go to whichever array was bound last.
    glBindVertexArray(slot->vao);
    glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(PackedVertex)),
                 packed.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    slot->indexCount = static_cast<GLsizei>(mesh->indices.size());
    const auto bytes = static_cast<int64_t>(packed.size() * sizeof(PackedVertex) +
                                            mesh->indices.size() * sizeof(uint32_t));
    // Only the change is entered: a mesh going from 4800 to 2400 bytes adds -2400.
    ledger_.Add(GpuMemoryLedger::Kind::VertexBuffers, bytes - slot->bytes);
    slot->bytes = bytes;
    return slot.get();
}

void GLMeshCache::Draw(const DrawItem& item) {
    GpuMesh* gpu = Upload(item.mesh);
    if (!gpu || gpu->indexCount == 0) return;
    glBindVertexArray(gpu->vao);
    // Upload() may have left the mesh's own buffer bound, and glVertexAttribPointer records
    // whichever is bound now. The item's first matrix is reached by byte offset: firstInstance 3
    // starts at 3 * 64 = 192, with columns at 192, 208, 224 and 240.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t base = static_cast<size_t>(item.firstInstance) * sizeof(Matrix4);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4),
                              reinterpret_cast<void*>(base + c * sizeof(Vector4)));
    // A plain draw reads per-instance attributes at their first element, which the offset above
    // has made this item's matrix.
    if (item.instanceCount == 1)
        glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    else
        glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(item.instanceCount));
}

// Returns the GL name for a texture, or the white one for a null or zero-sized texture. An upload
// binds the texture on the active unit while a cache hit binds nothing, so callers must bind the
// result themselves.
uint32_t GLMeshCache::TextureId(const std::shared_ptr<const Texture>& tex) {
    if (!tex || tex->width() <= 0 || tex->height() <= 0) return whiteTexture_;
    auto& slot = textures_[tex.get()];
    if (slot && (slot->owner.expired() || slot->owner.lock() != tex)) slot.reset();
    if (slot && slot->version == tex->version()) return slot->id;
    if (!slot) {
        slot = std::make_unique<GpuTexture>(ledger_);
        glGenTextures(1, &slot->id);
    }
    slot->owner = tex;
    slot->version = tex->version();
    glBindTexture(GL_TEXTURE_2D, slot->id);
    // Filter and wrap are read only during an upload, so changing them takes effect with the next
    // new version.
    const bool linear = tex->filter == Texture::Filter::Linear;
    const bool repeat = tex->wrap == Texture::Wrap::Repeat;
    // Tiled surface textures get mipmaps; UI pictures and glyphs are drawn near 1:1.
    // The nearest mip level, filtered within it: half the reads of blending two
    // levels, and on a detail texture the step between levels does not show.
    const int64_t bytes =
        GpuMemoryLedger::TextureBytes(tex->width(), tex->height(), 4, linear && repeat);
    ledger_.Add(GpuMemoryLedger::Kind::Textures, bytes - slot->bytes);
    slot->bytes = bytes;
    if (linear && repeat) {
        GLMipChain::Upload(GL_RGBA8, GL_RGBA, 4, tex->pixels().data(), tex->width(), tex->height());
    } else {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width(), tex->height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, tex->pixels().data());
    }
    // Without mipmaps the minifying filter must not be a mipmap one, which is GL's default, or the
    // texture would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    linear ? (repeat ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR) : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return slot->id;
}

void GLMeshCache::Sweep() {
    for (auto it = meshes_.begin(); it != meshes_.end();)
        it = it->second->owner.expired() ? meshes_.erase(it) : std::next(it);
    // The weak owner never keeps a texture alive; erasing its entry frees the GL texture and its
    // ledger bytes.
    for (auto it = textures_.begin(); it != textures_.end();)
        it = it->second->owner.expired() ? textures_.erase(it) : std::next(it);
}

}  // namespace engine
