#include "engine/render/gl/GLScenePass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "engine/render/gl/GLMeshCache.h"
#include "engine/render/gl/GLProgram.h"
#include "engine/render/gl/GLShadowMap.h"
#include "engine/render/gl/GLSky.h"

namespace engine {

// A mesh program and where its uniforms are.
struct GLScenePass::MeshProgram {
    GLuint id = 0;
    GLint viewProj, color, lit, vertexColor, texture, ambient, sunDirection, sunColor, lightCount,
        lightPosition, lightColor, lightDirection, cameraPosition, fogMode, fogColor, fogParams,
        shadowViewProj, shadowParams, shadowOn, shadowStrength, shadowMap;

    void Locate() {
        auto at = [this](const char* name) { return glGetUniformLocation(id, name); };
        viewProj = at("uViewProj");
        color = at("uColor");
        lit = at("uLit");
        vertexColor = at("uVertexColor");
        texture = at("uTexture");
        ambient = at("uAmbient");
        sunDirection = at("uSunDirection");
        sunColor = at("uSunColor");
        lightCount = at("uLightCount");
        lightPosition = at("uLightPosition");
        lightColor = at("uLightColor");
        lightDirection = at("uLightDirection");
        cameraPosition = at("uCameraPosition");
        fogMode = at("uFogMode");
        fogColor = at("uFogColor");
        fogParams = at("uFogParams");
        shadowViewProj = at("uShadowViewProj");
        shadowParams = at("uShadowParams");
        shadowOn = at("uShadowOn");
        shadowStrength = at("uShadowStrength");
        shadowMap = at("uShadowMap");
    }
};

struct GLScenePass::Programs {
    MeshProgram mesh, meshUnshadowed, meshLit;
    GLuint line = 0;
    GLint lineViewProj = -1;
    ~Programs() {
        glDeleteProgram(mesh.id);
        glDeleteProgram(meshUnshadowed.id);
        glDeleteProgram(meshLit.id);
        glDeleteProgram(line);
    }
};

namespace {

// The shadow map's texture unit; unit 0 carries the material's texture.
constexpr GLint kShadowUnit = 1;

// Triangles handed to the driver between flushes. A software driver shades
// vertices and sorts triangles into screen tiles on the calling thread and
// starts its raster threads only when told to or at the frame's end: flushed
// every few thousand triangles, the tiles are filled while the rest is still
// being submitted (~15 % off the hunting scene's frame). Much more often and the
// per-flush hand-over costs more than it wins.
constexpr int64_t kFlushTriangles = 16384;

void ClearAsAsked(const CameraView& view) {
    switch (view.clearFlags) {
        case CameraClearFlags::Sky:
            // The sky goes on after the opaque meshes, only where they left the far
            // depth: on a software rasteriser its shading is paid per pixel it covers.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::SolidColor:
            glClearColor(view.background.r, view.background.g, view.background.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
}

// Cameras drawn as one stack by depth slices at most (see DrawStack); more over
// the same rectangle are drawn as a new stack that clears the depth.
constexpr size_t kMostStacked = 8;

}  // namespace

GLScenePass::GLScenePass(GLMeshCache& meshes, GLShadowMap& shadow, GLSky& sky,
                         GpuMemoryLedger& ledger)
    : meshes_(meshes), shadow_(shadow), sky_(sky), ledger_(ledger) {}

GLScenePass::~GLScenePass() {
    if (lineBuffer_) glDeleteBuffers(1, &lineBuffer_);
    if (lineVao_) glDeleteVertexArrays(1, &lineVao_);
    ledger_.Add(GpuMemoryLedger::Kind::VertexBuffers, -static_cast<int64_t>(lineCapacity_));
}

Result<void> GLScenePass::Init() {
    auto programs = std::make_unique<Programs>();
    auto mesh = GLProgram::Build(GLShaderSources::kMesh);
    auto meshUnshadowed = GLProgram::Build(GLShaderSources::kMeshUnshadowed);
    auto meshLit = GLProgram::Build(GLShaderSources::kMeshLit);
    auto line = GLProgram::Build(GLShaderSources::kLine);
    for (auto* r : {&mesh, &meshUnshadowed, &meshLit, &line})
        if (!*r) return Error(r->error());
    programs->mesh.id = *mesh;
    programs->meshUnshadowed.id = *meshUnshadowed;
    programs->meshLit.id = *meshLit;
    programs->line = *line;
    // The samplers' units, for the first draw of the light program (see
    // WarmLitProgram), which sets no other uniform.
    for (MeshProgram* mp : {&programs->mesh, &programs->meshUnshadowed, &programs->meshLit}) {
        mp->Locate();
        glUseProgram(mp->id);
        glUniform1i(mp->texture, 0);
        glUniform1i(mp->shadowMap, kShadowUnit);
    }
    glUseProgram(0);
    programs->lineViewProj = glGetUniformLocation(programs->line, "uViewProj");
    programs_ = std::move(programs);

    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineBuffer_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(LineVertex),
                          reinterpret_cast<void*>(offsetof(LineVertex, rgba)));
    glBindVertexArray(0);
    return {};
}

void GLScenePass::Draw(const FramePlan& plan, int sceneWidth, int sceneHeight, int width,
                       int height) {
    width_ = width;
    height_ = height;
    unflushed_ = 0;
    sceneScaleX_ = static_cast<float>(sceneWidth) / static_cast<float>(width);
    sceneScaleY_ = static_cast<float>(sceneHeight) / static_cast<float>(height);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, sceneWidth, sceneHeight);
    // A first camera that paints its background over the whole surface leaves
    // nothing of the last frame, and clears its own depth: a clear here would
    // only write every sample once more.
    const bool covered = !plan.cameras.empty() && PaintsWhole(plan.cameras.front());
    if (!covered) {
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    for (size_t first = 0; first < plan.cameras.size();) {
        const size_t end = StackEnd(plan, first);
        DrawStack(plan, first, end);
        first = end;
    }
    glDisable(GL_SCISSOR_TEST);
}

bool GLScenePass::DrawsGeometry(const FramePlan& plan) {
    for (const CameraView& view : plan.cameras)
        if (view.itemCount > 0 || view.transparentCount > 0 || view.lineVertexCount > 0)
            return true;
    return false;
}

bool GLScenePass::PaintsWhole(const CameraView& view) const {
    const bool paints =
        view.clearFlags == CameraClearFlags::Sky || view.clearFlags == CameraClearFlags::SolidColor;
    const Rect& r = view.pixelRect;
    return paints && r.x <= 0.0f && r.y <= 0.0f && r.x + r.width >= static_cast<float>(width_) &&
           r.y + r.height >= static_cast<float>(height_);
}

size_t GLScenePass::StackEnd(const FramePlan& plan, size_t first) const {
    const Rect& r = plan.cameras[first].pixelRect;
    size_t end = first + 1;
    while (end < plan.cameras.size() && end - first < kMostStacked) {
        const CameraView& next = plan.cameras[end];
        const Rect& n = next.pixelRect;
        if (next.clearFlags != CameraClearFlags::DepthOnly || n.x != r.x || n.y != r.y ||
            n.width != r.width || n.height != r.height)
            break;
        ++end;
    }
    return end;
}

void GLScenePass::DrawStack(const FramePlan& plan, size_t first, size_t end) {
    if (end - first == 1) {
        DrawCamera(plan, plan.cameras[first], kWhole);
        return;
    }
    // Each camera over the first gets a thin slice of depth in front of those
    // before it, in place of clearing the depth between them: the same picture,
    // but the nearest camera's opaque meshes go first, and what they hide of the
    // world (a weapon covers a good part of the lower screen) is never shaded, nor
    // is the sky behind them; and no full-screen depth clear per camera. Blended
    // meshes still go far to near. 1/256 of the depth range is ~65,000 steps of a
    // 24-bit buffer per slice; the first camera keeps the rest.
    const double slice = 1.0 / 256.0;
    auto range = [&](size_t k) {
        const double nearest = static_cast<double>(end - 1 - k) * slice;
        glDepthRange(nearest, k == first ? 1.0 : nearest + slice);
    };
    DrawCamera(plan, plan.cameras[first], kClear);
    for (size_t k = end - 1; k > first; --k) {
        range(k);
        DrawCamera(plan, plan.cameras[k], kOpaque);
    }
    range(first);
    DrawCamera(plan, plan.cameras[first], kOpaque | kRest);
    for (size_t k = first + 1; k < end; ++k) {
        range(k);
        DrawCamera(plan, plan.cameras[k], kRest);
    }
    glDepthRange(0.0, 1.0);
}

void GLScenePass::SetViewport(const Rect& r) const {
    const GLint x = static_cast<GLint>(std::lround(r.x * sceneScaleX_));
    const GLint y = static_cast<GLint>(std::lround(r.y * sceneScaleY_));
    glViewport(x, y, static_cast<GLint>(std::lround((r.x + r.width) * sceneScaleX_)) - x,
               static_cast<GLint>(std::lround((r.y + r.height) * sceneScaleY_)) - y);
}

void GLScenePass::SetScissor(const Rect& r, bool empty) const {
    const GLint x = static_cast<GLint>(std::lround(r.x * sceneScaleX_));
    const GLint y = static_cast<GLint>(std::lround(r.y * sceneScaleY_));
    if (empty) {
        glScissor(x, y, 0, 0);
        return;
    }
    glScissor(x, y, static_cast<GLint>(std::lround((r.x + r.width) * sceneScaleX_)) - x,
              static_cast<GLint>(std::lround((r.y + r.height) * sceneScaleY_)) - y);
}

void GLScenePass::DrawCamera(const FramePlan& plan, const CameraView& view, unsigned passes) {
    SetViewport(view.pixelRect);
    glEnable(GL_SCISSOR_TEST);
    SetScissor(view.pixelRect);
    glDepthMask(GL_TRUE);
    if (passes & kClear) ClearAsAsked(view);
    if (!(passes & (kOpaque | kRest))) return;

    // The engine is left-handed: seen from the front, faces wind clockwise.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    float pos[16] = {}, col[16] = {}, dir[16] = {};
    const uint32_t n = std::min<uint32_t>(view.lightCount, 4);
    for (uint32_t i = 0; i < n; ++i) {
        const PlannedLight& l = plan.lights[view.firstLight + i];
        const float pv[4] = {l.position.x, l.position.y, l.position.z, l.range};
        const float cv[4] = {l.color.r, l.color.g, l.color.b, 1.0f};
        const float dv[4] = {l.direction.x, l.direction.y, l.direction.z, l.cosHalfAngle};
        std::memcpy(pos + 4 * i, pv, sizeof pv);
        std::memcpy(col + 4 * i, cv, sizeof cv);
        std::memcpy(dir + 4 * i, dv, sizeof dv);
    }
    // The program with local lights only while one shines (see the shaders), and
    // only for what one of them reaches: a point beyond every light's range gets
    // nothing from it, and the loop over four lights per vertex is a good part of the
    // software rasteriser's frame (a muzzle flash lit the whole land behind it, the
    // bullet camera's key light everything it films). A mesh lies beyond a light when
    // its nearest point is farther from the eye than the light plus its range. The one
    // without the shadow tap beside them for what lies beyond the shadows.
    const MeshProgram& p = n > 0 ? programs_->meshLit : programs_->mesh;
    mesh_ = &p;
    lightReach_ = -1.0f;
    for (uint32_t i = 0; i < n; ++i) {
        const PlannedLight& l = plan.lights[view.firstLight + i];
        lightReach_ = std::max(lightReach_, glm::distance(l.position, view.position) + l.range);
    }
    SetViewUniforms(programs_->meshUnshadowed, plan, view, n, pos, col, dir);
    if (n > 0) SetViewUniforms(programs_->mesh, plan, view, n, pos, col, dir);
    SetViewUniforms(p, plan, view, n, pos, col, dir);

    if (passes & kOpaque) {
        DrawItems(plan, view.firstItem, view.itemCount);
        if (n == 0) WarmLitProgram(plan, view);
    }
    if (!(passes & kRest)) return;
    if (view.clearFlags == CameraClearFlags::Sky) {
        sky_.Draw(plan, view);
        glUseProgram(p.id);
        glEnable(GL_CULL_FACE);
    }
    if (view.transparentCount > 0) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawItems(plan, view.firstTransparent, view.transparentCount);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    DrawLines(plan, view);
}

void GLScenePass::WarmLitProgram(const FramePlan& plan, const CameraView& view) {
    bool bound = false;
    auto warm = [&](uint32_t first, uint32_t count, bool blended) {
        const Material* previous = nullptr;
        for (uint32_t k = first; k < first + count; ++k) {
            const DrawItem& item = plan.items[k];
            // Runs of one material are common; a steady frame only compares pointers.
            if (!item.material || item.material == previous) continue;
            previous = item.material;
            const std::pair<const Texture*, bool> key{item.material->texture.get(), blended};
            if (std::find(warmed_.begin(), warmed_.end(), key) != warmed_.end()) continue;
            warmed_.push_back(key);
            const uint32_t texture = meshes_.TextureId(item.material->texture);
            if (!bound) {
                glUseProgram(programs_->meshLit.id);
                // Clipped to nothing: the driver compiles for the state, draws no pixel.
                SetScissor(view.pixelRect, true);
                bound = true;
            }
            if (blended) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
            }
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, texture);
            meshes_.Draw(item);
            if (blended) {
                glDepthMask(GL_TRUE);
                glDisable(GL_BLEND);
            }
        }
    };
    warm(view.firstItem, view.itemCount, false);
    warm(view.firstTransparent, view.transparentCount, true);
    if (!bound) return;
    SetScissor(view.pixelRect);
    glUseProgram(mesh_->id);
}

void GLScenePass::SetViewUniforms(const MeshProgram& p, const FramePlan& plan,
                                  const CameraView& view, uint32_t n, const float* pos,
                                  const float* col, const float* dir) {
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &view.viewProjection[0][0]);
    const RenderSettings& rs = plan.settings;
    glUniform3f(p.ambient, rs.ambientLight.r, rs.ambientLight.g, rs.ambientLight.b);
    const Vector3 sunDir = plan.hasSun ? plan.sunDirection : Vector3(0, -1, 0);
    const Color sun = plan.hasSun ? plan.sunColor : Color::Black();
    glUniform3f(p.sunDirection, sunDir.x, sunDir.y, sunDir.z);
    glUniform3f(p.sunColor, sun.r, sun.g, sun.b);
    glUniform3f(p.cameraPosition, view.position.x, view.position.y, view.position.z);
    glUniform1i(p.fogMode, rs.fog ? (rs.fogMode == FogMode::Linear ? 1 : 2) : 0);
    glUniform3f(p.fogColor, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
    glUniform3f(p.fogParams, rs.fogStartDistance, rs.fogEndDistance, rs.fogDensity);
    glUniform1i(p.texture, 0);
    const ShadowView& shadow = plan.shadow;
    glUniform1i(p.shadowOn, shadow_.ready() ? 1 : 0);
    glUniform1i(p.shadowMap, kShadowUnit);
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadow_.texture());
    glActiveTexture(GL_TEXTURE0);
    if (shadow_.ready()) {
        glUniformMatrix4fv(p.shadowViewProj, 1, GL_FALSE, &shadow.viewProjection[0][0]);
        glUniform3f(p.shadowParams, shadow.texelSize * 1.5f, shadow.distance * 0.8f,
                    shadow.distance);
        glUniform1f(p.shadowStrength, std::clamp(rs.shadowStrength, 0.0f, 1.0f));
    }
    glUniform1i(p.lightCount, static_cast<GLint>(n));
    glUniform4fv(p.lightPosition, 4, pos);
    glUniform4fv(p.lightColor, 4, col);
    glUniform4fv(p.lightDirection, 4, dir);
}

void GLScenePass::DrawItems(const FramePlan& plan, uint32_t first, uint32_t count) {
    // What lies wholly beyond the shadows' fade (or everything, with no map this
    // frame) draws without the tap: the shader's fade makes it 1 there anyway.
    const MeshProgram* shadowed = &programs_->mesh;
    const MeshProgram* plain = &programs_->meshUnshadowed;
    const float reach = shadow_.ready() ? plan.shadow.distance : 0.0f;
    const MeshProgram* bound = mesh_;
    const Material* current = nullptr;
    for (uint32_t k = first; k < first + count; ++k) {
        const DrawItem& item = plan.items[k];
        if (!item.material) continue;
        const Material& m = *item.material;
        const MeshProgram* wanted = item.nearest <= lightReach_ ? &programs_->meshLit
                                    : item.nearest >= reach     ? plain
                                                                : shadowed;
        if (wanted != bound) {
            bound = wanted;
            glUseProgram(bound->id);
            current = nullptr;  // a material's uniforms belong to each program
        }
        const MeshProgram& p = *bound;
        if (&m != current) {
            current = &m;
            glUniform4f(p.color, m.color.r, m.color.g, m.color.b, m.color.a);
            glUniform1i(p.lit, m.lit ? 1 : 0);
            glUniform1i(p.vertexColor, m.vertexColors ? 1 : 0);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, meshes_.TextureId(m.texture));
        }
        meshes_.Draw(item);
        unflushed_ += static_cast<int64_t>(item.mesh->triangleCount()) * item.instanceCount;
        if (unflushed_ >= kFlushTriangles) {
            glFlush();
            unflushed_ = 0;
        }
    }
    if (bound != mesh_) glUseProgram(mesh_->id);
}

void GLScenePass::DrawLines(const FramePlan& plan, const CameraView& view) {
    if (view.lineVertexCount == 0) return;
    const Programs& p = *programs_;
    glUseProgram(p.line);
    glUniformMatrix4fv(p.lineViewProj, 1, GL_FALSE, &view.viewProjection[0][0]);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
    const size_t bytes = view.lineVertexCount * sizeof(LineVertex);
    if (bytes > lineCapacity_) {
        ledger_.Add(GpuMemoryLedger::Kind::VertexBuffers,
                    static_cast<int64_t>(std::max(bytes, lineCapacity_ * 2) - lineCapacity_));
        lineCapacity_ = std::max(bytes, lineCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineCapacity_), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes),
                    plan.lineVertices.data() + view.firstLineVertex);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(view.lineVertexCount));
    glDisable(GL_BLEND);
}

}  // namespace engine
