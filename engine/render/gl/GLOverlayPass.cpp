/*
 * Draws the overlay's triangles from one streamed vertex buffer, uploaded whole and then drawn run
 * by run, blended over whatever the bound framebuffer holds. Init must succeed before Draw, which
 * relies on its program and on the vertex layout recorded in the vertex array. The buffer is kept
 * between frames and only grows; its size in bytes is mirrored in the ledger until destruction.
 */
#include "engine/render/gl/GLOverlayPass.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/render/gl/GLMeshCache.h"
#include "engine/render/gl/GLProgram.h"
#include "engine/render/overlay/Overlay.h"

namespace engine {

GLOverlayPass::~GLOverlayPass() {
    if (program_) glDeleteProgram(program_);
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    ledger_.Add(GpuMemoryLedger::Kind::VertexBuffers, -static_cast<int64_t>(capacity_));
}

Result<void> GLOverlayPass::Init() {
    auto program = GLProgram::Build(GLShaderSources::kOverlay);
    if (!program) return Error(program.error());
    program_ = *program;
    screen_ = glGetUniformLocation(program_, "uScreen");
    texture_ = glGetUniformLocation(program_, "uTexture");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          reinterpret_cast<void*>(offsetof(OverlayVertex, uv)));
    // Normalised: a colour byte of 255 reaches the shader as 1.0.
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(OverlayVertex),
                          reinterpret_cast<void*>(offsetof(OverlayVertex, rgba)));
    glBindVertexArray(0);
    return {};
}

int GLOverlayPass::Draw(const Overlay& overlay, int width, int height) {
    if (overlay.empty()) return 0;
    // Without a depth test the runs stack in list order, later over earlier.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(screen_, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(texture_, 0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const size_t bytes = overlay.vertices().size() * sizeof(OverlayVertex);
    if (bytes > capacity_) {
        // The ledger gets only the growth, so this must precede the change to capacity_. With 1000
        // bytes held and 1200 needed, the buffer becomes 2000 and the ledger gains 1000.
        ledger_.Add(GpuMemoryLedger::Kind::VertexBuffers,
                    static_cast<int64_t>(std::max(bytes, capacity_ * 2) - capacity_));
        capacity_ = std::max(bytes, capacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), overlay.vertices().data());
    glActiveTexture(GL_TEXTURE0);
    int draws = 0;
    for (const OverlayRun& run : overlay.runs()) {
        if (run.vertexCount == 0) continue;
        glBindTexture(GL_TEXTURE_2D, meshes_.TextureId(run.texture));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.firstVertex),
                     static_cast<GLsizei>(run.vertexCount));
        ++draws;
    }
    // Depth test and culling stay off; a later pass enables what it needs, as
    // GLScenePass::DrawCamera does.
    glDisable(GL_BLEND);
    return draws;
}

}  // namespace engine
