/*
 * Runs a full-screen pass that filters a picture into a framebuffer, building its GL program on
 * the first draw and remembering a failed build so that it is neither retried nor logged again.
 */
#include "engine/render/gl/GLEdgeFilter.h"

#include <epoxy/gl.h>

#include "engine/render/gl/GLProgram.h"
#include "engine/util/Log.h"

namespace engine {

GLEdgeFilter::~GLEdgeFilter() {
    if (program_) glDeleteProgram(program_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool GLEdgeFilter::Draw(uint32_t texture, int width, int height, uint32_t into, int intoWidth,
                        int intoHeight) {
    if (failed_ || width <= 0 || height <= 0) return false;
    if (!program_) {
        auto program = GLProgram::Build(GLShaderSources::kEdgeFilter);
        if (!program) {
            Log::Warn("renderer: {}; edges stay hard", program.error());
            failed_ = true;
            return false;
        }
        program_ = *program;
        scene_ = glGetUniformLocation(program_, "uScene");
        texel_ = glGetUniformLocation(program_, "uTexel");
        // Stays without buffers or attributes; a core profile context refuses to draw with no
        // vertex array bound.
        glGenVertexArrays(1, &vao_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, into);
    glViewport(0, 0, intoWidth, intoHeight);
    // These stay off after the call, so later passes must set what they need.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(program_);
    glUniform1i(scene_, 0);
    // One source texel in texture coordinates, 1/1920 across for a picture 1920 wide, whatever the
    // target's size.
    glUniform2f(texel_, 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    return true;
}

}  // namespace engine
