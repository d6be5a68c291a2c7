#include "engine/render/gl/GLRenderBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/render/Overlay.h"
#include "engine/render/SkyClouds.h"
#include "engine/render/gl/GLProgram.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

struct PackedVertex {
    float position[3];
    float normal[3];
    uint32_t rgba;
    float uv[2];
};
static_assert(sizeof(PackedVertex) == 36);

}  // namespace

struct GLRenderBackend::GpuMesh {
    std::weak_ptr<Mesh> owner;
    uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    ~GpuMesh() {
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
        glDeleteVertexArrays(1, &vao);
    }
};

struct GLRenderBackend::GpuTexture {
    std::weak_ptr<const Texture> owner;
    uint64_t version = 0;
    GLuint id = 0;
    ~GpuTexture() { glDeleteTextures(1, &id); }
};

struct GLRenderBackend::Programs {
    GLuint mesh = 0, shadow = 0, sky = 0, line = 0, overlay = 0;
    struct {
        GLint viewProj, color, lit, vertexColor, textured, texture, ambient, sunDirection, sunColor,
            lightCount, lightPosition, lightColor, lightDirection, cameraPosition, fogMode,
            fogColor, fogParams, shadowViewProj, shadowParams, shadowOn, shadowStrength, shadowMap;
    } m{};
    struct {
        GLint inverseViewProj, cameraPosition, top, horizon, ground, toSun, sunColor, sun, cloud,
            clouds, cloudScale;
    } s{};
    GLint shadowViewProj = -1;
    GLint lineViewProj = -1;
    GLint overlayScreen = -1, overlayTexture = -1;
    ~Programs() {
        glDeleteProgram(mesh);
        glDeleteProgram(shadow);
        glDeleteProgram(sky);
        glDeleteProgram(line);
        glDeleteProgram(overlay);
    }
};

// The shadow map's texture unit; unit 0 carries the material's texture.
constexpr GLint kShadowUnit = 1;

bool GLRenderBackend::PaintsWhole(const CameraView& view) const {
    const bool paints =
        view.clearFlags == CameraClearFlags::Sky || view.clearFlags == CameraClearFlags::SolidColor;
    const Rect& r = view.pixelRect;
    return paints && r.x <= 0.0f && r.y <= 0.0f && r.x + r.width >= static_cast<float>(width_) &&
           r.y + r.height >= static_cast<float>(height_);
}

GLRenderBackend::GLRenderBackend(Hooks hooks) : GLRenderBackend(std::move(hooks), Options{}) {}

GLRenderBackend::GLRenderBackend(Hooks hooks, Options options)
    : hooks_(std::move(hooks)), options_(options) {}

GLRenderBackend::~GLRenderBackend() {
    Shutdown();
}

Result<void> GLRenderBackend::Init() {
    if (ready_) return {};
    if (epoxy_gl_version() < 33)
        return Error("OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." +
                     std::to_string(epoxy_gl_version() % 10) +
                     " is too old; the renderer needs 3.3 core (install libgl1-mesa-dri)");
    auto programs = std::make_unique<Programs>();
    auto mesh = GLProgram::Build(GLShaderSources::kMesh);
    auto shadow = GLProgram::Build(GLShaderSources::kShadow);
    auto sky = GLProgram::Build(GLShaderSources::kSky);
    auto line = GLProgram::Build(GLShaderSources::kLine);
    auto overlay = GLProgram::Build(GLShaderSources::kOverlay);
    for (auto* r : {&mesh, &shadow, &sky, &line, &overlay})
        if (!*r) return Error(r->error());
    programs->mesh = *mesh;
    programs->shadow = *shadow;
    programs->sky = *sky;
    programs->line = *line;
    programs->overlay = *overlay;
    auto& m = programs->m;
    const GLuint mp = programs->mesh;
    m.viewProj = glGetUniformLocation(mp, "uViewProj");
    m.color = glGetUniformLocation(mp, "uColor");
    m.lit = glGetUniformLocation(mp, "uLit");
    m.vertexColor = glGetUniformLocation(mp, "uVertexColor");
    m.textured = glGetUniformLocation(mp, "uTextured");
    m.texture = glGetUniformLocation(mp, "uTexture");
    m.ambient = glGetUniformLocation(mp, "uAmbient");
    m.sunDirection = glGetUniformLocation(mp, "uSunDirection");
    m.sunColor = glGetUniformLocation(mp, "uSunColor");
    m.lightCount = glGetUniformLocation(mp, "uLightCount");
    m.lightPosition = glGetUniformLocation(mp, "uLightPosition");
    m.lightColor = glGetUniformLocation(mp, "uLightColor");
    m.lightDirection = glGetUniformLocation(mp, "uLightDirection");
    m.cameraPosition = glGetUniformLocation(mp, "uCameraPosition");
    m.fogMode = glGetUniformLocation(mp, "uFogMode");
    m.fogColor = glGetUniformLocation(mp, "uFogColor");
    m.fogParams = glGetUniformLocation(mp, "uFogParams");
    m.shadowViewProj = glGetUniformLocation(mp, "uShadowViewProj");
    m.shadowParams = glGetUniformLocation(mp, "uShadowParams");
    m.shadowOn = glGetUniformLocation(mp, "uShadowOn");
    m.shadowStrength = glGetUniformLocation(mp, "uShadowStrength");
    m.shadowMap = glGetUniformLocation(mp, "uShadowMap");
    programs->shadowViewProj = glGetUniformLocation(programs->shadow, "uViewProj");
    auto& s = programs->s;
    s.inverseViewProj = glGetUniformLocation(programs->sky, "uInverseViewProj");
    s.cameraPosition = glGetUniformLocation(programs->sky, "uCameraPosition");
    s.top = glGetUniformLocation(programs->sky, "uTop");
    s.horizon = glGetUniformLocation(programs->sky, "uHorizon");
    s.ground = glGetUniformLocation(programs->sky, "uGround");
    s.toSun = glGetUniformLocation(programs->sky, "uToSun");
    s.sunColor = glGetUniformLocation(programs->sky, "uSunColor");
    s.sun = glGetUniformLocation(programs->sky, "uSun");
    s.cloud = glGetUniformLocation(programs->sky, "uCloud");
    s.clouds = glGetUniformLocation(programs->sky, "uClouds");
    s.cloudScale = glGetUniformLocation(programs->sky, "uCloudScale");
    programs->lineViewProj = glGetUniformLocation(programs->line, "uViewProj");
    programs->overlayScreen = glGetUniformLocation(programs->overlay, "uScreen");
    programs->overlayTexture = glGetUniformLocation(programs->overlay, "uTexture");
    programs_ = std::move(programs);

    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &skyVao_);

    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineBuffer_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(LineVertex),
                          reinterpret_cast<void*>(offsetof(LineVertex, rgba)));

    glGenVertexArrays(1, &overlayVao_);
    glGenBuffers(1, &overlayBuffer_);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          reinterpret_cast<void*>(offsetof(OverlayVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(OverlayVertex),
                          reinterpret_cast<void*>(offsetof(OverlayVertex, rgba)));
    glBindVertexArray(0);

    const uint32_t white = 0xFFFFFFFFu;
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // One channel, mipmapped: near the horizon a pixel spans many texels.
    const std::vector<uint8_t> clouds = SkyClouds::Pattern();
    glGenTextures(1, &cloudTexture_);
    glBindTexture(GL_TEXTURE_2D, cloudTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, SkyClouds::kSize, SkyClouds::kSize, 0, GL_RED,
                 GL_UNSIGNED_BYTE, clouds.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);

    // The shadow map starts as one texel (lit everywhere) and grows to the size a
    // plan asks for, so a run without shadows holds no big depth texture.
    glGenTextures(1, &shadowTexture_);
    glGenFramebuffers(1, &shadowFbo_);
    shadowSize_ = 0;

    if (const GLenum err = glGetError(); err != GL_NO_ERROR)
        return Error("OpenGL error " + std::to_string(err) + " while setting up the renderer");
    ready_ = true;
    return {};
}

void GLRenderBackend::Shutdown() {
    if (!ready_) return;
    meshes_.clear();
    textures_.clear();
    programs_.reset();
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteBuffers(1, &lineBuffer_);
    glDeleteVertexArrays(1, &lineVao_);
    glDeleteBuffers(1, &overlayBuffer_);
    glDeleteVertexArrays(1, &overlayVao_);
    glDeleteTextures(1, &whiteTexture_);
    glDeleteTextures(1, &cloudTexture_);
    glDeleteTextures(1, &shadowTexture_);
    glDeleteFramebuffers(1, &shadowFbo_);
    shadowSize_ = 0;
    ReleaseSceneTarget();
    ready_ = false;
}

GLRenderBackend::GpuMesh* GLRenderBackend::Upload(const MeshPtr& mesh) {
    auto& slot = meshes_[mesh.get()];
    // The address may belong to a mesh that died and a new one took its place.
    if (slot && (slot->owner.expired() || slot->owner.lock() != mesh)) slot.reset();
    if (slot && slot->version == mesh->version()) return slot.get();
    if (!mesh->IsValid()) {
        if (!slot) Log::Error("renderer: mesh '{}' has mismatched arrays; not drawn", mesh->name);
        return nullptr;
    }
    if (!slot) {
        slot = std::make_unique<GpuMesh>();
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
        const Vector3 n = mesh->normals.empty() ? Vector3(0, 1, 0) : mesh->normals[i];
        const Vector2 uv = mesh->uvs.empty() ? Vector2(0.0f) : mesh->uvs[i];
        v = {{p.x, p.y, p.z},
             {n.x, n.y, n.z},
             mesh->colors.empty() ? 0xFFFFFFFFu : mesh->colors[i].ToRGBA8(),
             {uv.x, uv.y}};
    }
    glBindVertexArray(slot->vao);
    glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(PackedVertex)),
                 packed.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    slot->indexCount = static_cast<GLsizei>(mesh->indices.size());
    return slot.get();
}

uint32_t GLRenderBackend::TextureId(const std::shared_ptr<const Texture>& tex) {
    if (!tex || tex->width() <= 0 || tex->height() <= 0) return whiteTexture_;
    auto& slot = textures_[tex.get()];
    if (slot && (slot->owner.expired() || slot->owner.lock() != tex)) slot.reset();
    if (slot && slot->version == tex->version()) return slot->id;
    if (!slot) {
        slot = std::make_unique<GpuTexture>();
        glGenTextures(1, &slot->id);
    }
    slot->owner = tex;
    slot->version = tex->version();
    glBindTexture(GL_TEXTURE_2D, slot->id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width(), tex->height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, tex->pixels().data());
    const bool linear = tex->filter == Texture::Filter::Linear;
    const bool repeat = tex->wrap == Texture::Wrap::Repeat;
    // Tiled surface textures get mipmaps; UI pictures and glyphs are drawn near 1:1.
    // The nearest mip level, filtered within it: half the reads of blending two
    // levels, and on a detail texture the step between levels does not show.
    if (linear && repeat) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    linear ? (repeat ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR) : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return slot->id;
}

void GLRenderBackend::Sweep() {
    for (auto it = meshes_.begin(); it != meshes_.end();)
        it = it->second->owner.expired() ? meshes_.erase(it) : std::next(it);
    for (auto it = textures_.begin(); it != textures_.end();)
        it = it->second->owner.expired() ? textures_.erase(it) : std::next(it);
}

void GLRenderBackend::Render(const FramePlan& plan, const Overlay& overlay, FrameStats& stats) {
    if (!ready_) return;
    Draw(plan, overlay, stats);
    if (hooks_.present) hooks_.present();
    // Meshes and textures nobody holds any more are freed every few seconds.
    if (++frame_ % 240 == 0) Sweep();
}

Result<void> GLRenderBackend::Capture(const FramePlan& plan, const Overlay& overlay,
                                      std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!ready_) return Error("the OpenGL renderer is not running");
    FrameStats scratch;
    Draw(plan, overlay, scratch);
    glFinish();
    width = width_;
    height = height_;
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (const GLenum err = glGetError(); err != GL_NO_ERROR)
        return Error("reading the back buffer failed with OpenGL error " + std::to_string(err));
    const size_t row = static_cast<size_t>(width) * 4;
    rgba.resize(bottomUp.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + static_cast<size_t>(y) * row,
                    bottomUp.data() + static_cast<size_t>(height - 1 - y) * row, row);
    return {};
}

void GLRenderBackend::Draw(const FramePlan& plan, const Overlay& overlay, FrameStats& stats) {
    width_ = height_ = 0;
    if (hooks_.drawableSize) hooks_.drawableSize(width_, height_);
    if (width_ <= 0 || height_ <= 0) return;

    // One upload of every instance matrix of the frame; draws point into it.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t bytes = plan.instances.size() * sizeof(Matrix4);
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                     GL_STREAM_DRAW);
    }
    if (bytes > 0)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), plan.instances.data());

    DrawShadowMap(plan);

    const bool multisampled = BindSceneTarget();
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width_, height_);
    // A first camera that paints its background over the whole surface leaves
    // nothing of the last frame, and clears its own depth: a clear here would
    // only write every sample once more.
    const bool covered = !plan.cameras.empty() && PaintsWhole(plan.cameras.front());
    if (!covered) {
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    for (const CameraView& view : plan.cameras) DrawCamera(plan, view);

    glDisable(GL_SCISSOR_TEST);
    if (multisampled) ResolveSceneTarget();
    // The overlay goes on after the resolve: text and UI carry their own smooth
    // edges, and drawing them once per pixel is cheaper.
    glViewport(0, 0, width_, height_);
    const int overlayDraws = DrawOverlay(overlay);
    stats.overlayDrawCalls = overlayDraws;
    stats.drawCalls += overlayDraws;
    for (const OverlayRun& run : overlay.runs()) stats.triangles += run.vertexCount / 3;
    glBindVertexArray(0);
}

bool GLRenderBackend::BindSceneTarget() {
    const int wanted = options_.msaaSamples;
    if (wanted <= 1 || sceneFailed_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    if (sceneFbo_ == 0 || sceneWidth_ != width_ || sceneHeight_ != height_) {
        ReleaseSceneTarget();
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        sceneSamples_ = std::min(wanted, static_cast<int>(most));
        if (sceneSamples_ <= 1) {
            Log::Warn("renderer: the driver offers no multisampling; edges stay hard");
            sceneFailed_ = true;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return false;
        }
        glGenFramebuffers(1, &sceneFbo_);
        glGenRenderbuffers(1, &sceneColor_);
        glGenRenderbuffers(1, &sceneDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, sceneSamples_, GL_RGBA8, width_, height_);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, sceneSamples_, GL_DEPTH_COMPONENT24,
                                         width_, height_);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  sceneColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  sceneDepth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warn("renderer: a {}-sample target is not supported here; drawing without "
                      "anti-aliasing (set window.msaa to false to skip the attempt)",
                      sceneSamples_);
            ReleaseSceneTarget();
            sceneFailed_ = true;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return false;
        }
        sceneWidth_ = width_;
        sceneHeight_ = height_;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    return true;
}

void GLRenderBackend::ResolveSceneTarget() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GLRenderBackend::ReleaseSceneTarget() {
    if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
    if (sceneColor_) glDeleteRenderbuffers(1, &sceneColor_);
    if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
    sceneFbo_ = sceneColor_ = sceneDepth_ = 0;
    sceneWidth_ = sceneHeight_ = 0;
}

void GLRenderBackend::DrawShadowMap(const FramePlan& plan) {
    shadowReady_ = false;
    const ShadowView& shadow = plan.shadow;
    if (!shadow.enabled || shadow.mapSize <= 0) return;
    if (shadowSize_ != shadow.mapSize) {
        shadowSize_ = shadow.mapSize;
        glBindTexture(GL_TEXTURE_2D, shadowTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0,
                     GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        // Linear filtering of a comparing sampler blends four comparisons: the
        // cheapest soft edge there is.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_,
                               0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Error("renderer: the driver refuses a {} x {} shadow map; drawing without "
                       "shadows (set render.shadows to false to skip them)",
                       shadowSize_, shadowSize_);
            shadowSize_ = -1;
        }
    }
    if (shadowSize_ <= 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Both faces: the ground and the crowns are single sheets, and a cull would
    // let the sun through them.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    const Programs& p = *programs_;
    glUseProgram(p.shadow);
    glUniformMatrix4fv(p.shadowViewProj, 1, GL_FALSE, &shadow.viewProjection[0][0]);
    for (uint32_t k = shadow.firstItem; k < shadow.firstItem + shadow.itemCount; ++k)
        DrawMesh(plan.items[k]);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shadowReady_ = true;
}

void GLRenderBackend::DrawCamera(const FramePlan& plan, const CameraView& view) {
    const GLint x = static_cast<GLint>(view.pixelRect.x), y = static_cast<GLint>(view.pixelRect.y);
    const GLsizei w = static_cast<GLsizei>(view.pixelRect.width);
    const GLsizei h = static_cast<GLsizei>(view.pixelRect.height);
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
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

    // The engine is left-handed: seen from the front, faces wind clockwise.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    const Programs& p = *programs_;
    glUseProgram(p.mesh);
    glUniformMatrix4fv(p.m.viewProj, 1, GL_FALSE, &view.viewProjection[0][0]);
    const RenderSettings& rs = plan.settings;
    glUniform3f(p.m.ambient, rs.ambientLight.r, rs.ambientLight.g, rs.ambientLight.b);
    const Vector3 sunDir = plan.hasSun ? plan.sunDirection : Vector3(0, -1, 0);
    const Color sun = plan.hasSun ? plan.sunColor : Color::Black();
    glUniform3f(p.m.sunDirection, sunDir.x, sunDir.y, sunDir.z);
    glUniform3f(p.m.sunColor, sun.r, sun.g, sun.b);
    glUniform3f(p.m.cameraPosition, view.position.x, view.position.y, view.position.z);
    glUniform1i(p.m.fogMode, rs.fog ? (rs.fogMode == FogMode::Linear ? 1 : 2) : 0);
    glUniform3f(p.m.fogColor, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
    glUniform3f(p.m.fogParams, rs.fogStartDistance, rs.fogEndDistance, rs.fogDensity);
    glUniform1i(p.m.texture, 0);
    const ShadowView& shadow = plan.shadow;
    glUniform1i(p.m.shadowOn, shadowReady_ ? 1 : 0);
    glUniform1i(p.m.shadowMap, kShadowUnit);
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glActiveTexture(GL_TEXTURE0);
    if (shadowReady_) {
        glUniformMatrix4fv(p.m.shadowViewProj, 1, GL_FALSE, &shadow.viewProjection[0][0]);
        glUniform3f(p.m.shadowParams, shadow.texelSize * 1.5f, shadow.distance * 0.8f,
                    shadow.distance);
        glUniform1f(p.m.shadowStrength, std::clamp(rs.shadowStrength, 0.0f, 1.0f));
    }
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
    glUniform1i(p.m.lightCount, static_cast<GLint>(n));
    glUniform4fv(p.m.lightPosition, 4, pos);
    glUniform4fv(p.m.lightColor, 4, col);
    glUniform4fv(p.m.lightDirection, 4, dir);

    DrawItems(plan, view, view.firstItem, view.itemCount, false);
    if (view.clearFlags == CameraClearFlags::Sky) {
        DrawSky(plan, view);
        glUseProgram(p.mesh);
        glEnable(GL_CULL_FACE);
    }
    if (view.transparentCount > 0) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawItems(plan, view, view.firstTransparent, view.transparentCount, true);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    DrawLines(plan, view);
}

void GLRenderBackend::DrawSky(const FramePlan& plan, const CameraView& view) {
    const Programs& p = *programs_;
    // The triangle lies on the far plane: it shows where nothing nearer was drawn.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glUseProgram(p.sky);
    // The sky only needs directions: drop the translation for precision far out.
    Matrix4 rotationOnly = view.view;
    rotationOnly[3] = Vector4(0, 0, 0, 1);
    const Matrix4 inv = glm::inverse(view.projection * rotationOnly);
    glUniformMatrix4fv(p.s.inverseViewProj, 1, GL_FALSE, &inv[0][0]);
    glUniform3f(p.s.cameraPosition, 0, 0, 0);
    const RenderSettings& rs = plan.settings;
    glUniform3f(p.s.top, rs.skyTopColor.r, rs.skyTopColor.g, rs.skyTopColor.b);
    glUniform3f(p.s.horizon, rs.skyHorizonColor.r, rs.skyHorizonColor.g, rs.skyHorizonColor.b);
    glUniform3f(p.s.ground, rs.skyGroundColor.r, rs.skyGroundColor.g, rs.skyGroundColor.b);
    const Vector3 toSun = plan.hasSun ? -plan.sunDirection : Vector3(0, 1, 0);
    const Color sun = plan.hasSun ? plan.sunColor : Color::Black();
    glUniform3f(p.s.toSun, toSun.x, toSun.y, toSun.z);
    glUniform3f(p.s.sunColor, sun.r, sun.g, sun.b);
    // No sun, no disc: a cosine above 1 never matches.
    const float disc =
        plan.hasSun ? std::cos(std::clamp(rs.sunDiscSize, 0.0f, 20.0f) * math::kDeg2Rad) : 2.0f;
    glUniform2f(p.s.sun, disc, plan.hasSun ? std::max(rs.sunGlow, 0.0f) : 0.0f);
    glUniform4f(p.s.cloud, rs.cloudColor.r, rs.cloudColor.g, rs.cloudColor.b,
                std::clamp(rs.cloudCover, 0.0f, 1.0f));
    glUniform1i(p.s.clouds, 0);
    glUniform1f(p.s.cloudScale, 1.0f / static_cast<float>(SkyClouds::kCells));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, cloudTexture_);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

void GLRenderBackend::DrawItems(const FramePlan& plan, const CameraView& /*view*/, uint32_t first,
                                uint32_t count, bool /*transparent*/) {
    const Programs& p = *programs_;
    const Material* current = nullptr;
    for (uint32_t k = first; k < first + count; ++k) {
        const DrawItem& item = plan.items[k];
        if (!item.material) continue;
        const Material& m = *item.material;
        if (&m != current) {
            current = &m;
            glUniform4f(p.m.color, m.color.r, m.color.g, m.color.b, m.color.a);
            glUniform1i(p.m.lit, m.lit ? 1 : 0);
            glUniform1i(p.m.vertexColor, m.vertexColors ? 1 : 0);
            glUniform1i(p.m.textured, m.texture ? 1 : 0);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, TextureId(m.texture));
        }
        DrawMesh(item);
    }
}

void GLRenderBackend::DrawMesh(const DrawItem& item) {
    GpuMesh* gpu = Upload(item.mesh);
    if (!gpu || gpu->indexCount == 0) return;
    glBindVertexArray(gpu->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t base = static_cast<size_t>(item.firstInstance) * sizeof(Matrix4);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4),
                              reinterpret_cast<void*>(base + c * sizeof(Vector4)));
    if (item.instanceCount == 1)
        glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    else
        glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(item.instanceCount));
}

void GLRenderBackend::DrawLines(const FramePlan& plan, const CameraView& view) {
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
        lineCapacity_ = std::max(bytes, lineCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineCapacity_), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes),
                    plan.lineVertices.data() + view.firstLineVertex);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(view.lineVertexCount));
    glDisable(GL_BLEND);
}

int GLRenderBackend::DrawOverlay(const Overlay& overlay) {
    if (overlay.empty()) return 0;
    const Programs& p = *programs_;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(p.overlay);
    glUniform2f(p.overlayScreen, static_cast<float>(width_), static_cast<float>(height_));
    glUniform1i(p.overlayTexture, 0);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer_);
    const size_t bytes = overlay.vertices().size() * sizeof(OverlayVertex);
    if (bytes > overlayCapacity_) {
        overlayCapacity_ = std::max(bytes, overlayCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlayCapacity_), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), overlay.vertices().data());
    glActiveTexture(GL_TEXTURE0);
    int draws = 0;
    for (const OverlayRun& run : overlay.runs()) {
        if (run.vertexCount == 0) continue;
        glBindTexture(GL_TEXTURE_2D, TextureId(run.texture));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.firstVertex),
                     static_cast<GLsizei>(run.vertexCount));
        ++draws;
    }
    glDisable(GL_BLEND);
    return draws;
}

}  // namespace engine
