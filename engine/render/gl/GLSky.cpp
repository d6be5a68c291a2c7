#include "engine/render/gl/GLSky.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/gl/GLMipChain.h"
#include "engine/render/gl/GLProgram.h"
#include "engine/render/tools/SkyClouds.h"

namespace engine {

GLSky::~GLSky() {
    if (program_) glDeleteProgram(program_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (clouds_) glDeleteTextures(1, &clouds_);
}

Result<void> GLSky::Init() {
    auto program = GLProgram::Build(GLShaderSources::kSky);
    if (!program) return Error(program.error());
    program_ = *program;
    const GLuint p = program_;
    u_.inverseViewProj = glGetUniformLocation(p, "uInverseViewProj");
    u_.top = glGetUniformLocation(p, "uTop");
    u_.horizon = glGetUniformLocation(p, "uHorizon");
    u_.ground = glGetUniformLocation(p, "uGround");
    u_.toSun = glGetUniformLocation(p, "uToSun");
    u_.sunColor = glGetUniformLocation(p, "uSunColor");
    u_.sun = glGetUniformLocation(p, "uSun");
    u_.cloud = glGetUniformLocation(p, "uCloud");
    u_.clouds = glGetUniformLocation(p, "uClouds");
    u_.cloudScale = glGetUniformLocation(p, "uCloudScale");
    glGenVertexArrays(1, &vao_);

    // One channel, mipmapped: near the horizon a pixel spans many texels.
    const std::vector<uint8_t> pattern = SkyClouds::Pattern();
    glGenTextures(1, &clouds_);
    glBindTexture(GL_TEXTURE_2D, clouds_);
    GLMipChain::Upload(GL_R8, GL_RED, 1, pattern.data(), SkyClouds::kSize, SkyClouds::kSize);
    // The nearest level, filtered within it: half the reads of blending two, and
    // soft clouds hide the step between levels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return {};
}

void GLSky::Draw(const FramePlan& plan, const CameraView& view) {
    // The triangle lies on the far plane: it shows where nothing nearer was drawn.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glUseProgram(program_);
    // The sky only needs directions: drop the translation for precision far out.
    Matrix4 rotationOnly = view.view;
    rotationOnly[3] = Vector4(0, 0, 0, 1);
    const Matrix4 inv = glm::inverse(view.projection * rotationOnly);
    glUniformMatrix4fv(u_.inverseViewProj, 1, GL_FALSE, &inv[0][0]);
    const RenderSettings& rs = plan.settings;
    glUniform3f(u_.top, rs.skyTopColor.r, rs.skyTopColor.g, rs.skyTopColor.b);
    glUniform3f(u_.horizon, rs.skyHorizonColor.r, rs.skyHorizonColor.g, rs.skyHorizonColor.b);
    glUniform3f(u_.ground, rs.skyGroundColor.r, rs.skyGroundColor.g, rs.skyGroundColor.b);
    const Vector3 toSun = plan.hasSun ? -plan.sunDirection : Vector3(0, 1, 0);
    const Color sun = plan.hasSun ? plan.sunColor : Color::Black();
    glUniform3f(u_.toSun, toSun.x, toSun.y, toSun.z);
    glUniform3f(u_.sunColor, sun.r, sun.g, sun.b);
    // No sun, no disc: a cosine above 1 never matches.
    const float disc =
        plan.hasSun ? std::cos(std::clamp(rs.sunDiscSize, 0.0f, 20.0f) * math::kDeg2Rad) : 2.0f;
    glUniform2f(u_.sun, disc, plan.hasSun ? std::max(rs.sunGlow, 0.0f) : 0.0f);
    glUniform4f(u_.cloud, rs.cloudColor.r, rs.cloudColor.g, rs.cloudColor.b,
                std::clamp(rs.cloudCover, 0.0f, 1.0f));
    glUniform1i(u_.clouds, 0);
    glUniform1f(u_.cloudScale, 1.0f / static_cast<float>(SkyClouds::kCells));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, clouds_);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

}  // namespace engine
