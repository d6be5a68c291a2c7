/*
 * Sets up the sky's main program, an empty vertex array and the cloud texture in Init, then draws
 * three vertices a call in Draw with uniforms taken from the plan's settings and the camera. Two
 * programs share one set of uniforms: Draw picks one from the pattern switch and compiles the flat
 * one itself on first use. Init must succeed before Draw, and the GL context must be current for
 * both and for the destructor.
 */
#include "engine/render/gl/GLSky.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/gl/GLMipChain.h"
#include "engine/render/gl/GLProgram.h"
#include "engine/render/tools/SkyClouds.h"
#include "engine/util/Log.h"

namespace engine {

GLSky::~GLSky() {
    if (patterned_.id) glDeleteProgram(patterned_.id);
    if (flat_.id) glDeleteProgram(flat_.id);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    // The texture's name and its ledger entry are made together in Init, so the bytes go back only
    // if they were counted; an Init that stopped at the program leaves this 0.
    if (clouds_) {
        glDeleteTextures(1, &clouds_);
        ledger_.Add(GpuMemoryLedger::Kind::Textures,
                    -GpuMemoryLedger::TextureBytes(SkyClouds::kSize, SkyClouds::kSize, 1, true));
    }
}

// Needs `id` set to a linked program. A uniform that program lacks gets -1, which glUniform calls
// ignore, so Draw can set the full list for either program.
void GLSky::Program::Locate() {
    const GLuint p = id;
    inverseViewProj = glGetUniformLocation(p, "uInverseViewProj");
    top = glGetUniformLocation(p, "uTop");
    horizon = glGetUniformLocation(p, "uHorizon");
    ground = glGetUniformLocation(p, "uGround");
    toSun = glGetUniformLocation(p, "uToSun");
    sunColor = glGetUniformLocation(p, "uSunColor");
    sun = glGetUniformLocation(p, "uSun");
    cloud = glGetUniformLocation(p, "uCloud");
    clouds = glGetUniformLocation(p, "uClouds");
    cloudScale = glGetUniformLocation(p, "uCloudScale");
}

Result<void> GLSky::Init() {
    auto patterned = GLProgram::Build(GLShaderSources::kSky);
    if (!patterned) return Error(patterned.error());
    patterned_.id = *patterned;
    patterned_.Locate();
    // Holds no attributes, but a core profile refuses to draw without a vertex array bound.
    glGenVertexArrays(1, &vao_);

    // One channel, mipmapped: near the horizon a pixel spans many texels.
    const std::vector<uint8_t> pattern = SkyClouds::Pattern();
    glGenTextures(1, &clouds_);
    glBindTexture(GL_TEXTURE_2D, clouds_);
    GLMipChain::Upload(GL_R8, GL_RED, 1, pattern.data(), SkyClouds::kSize, SkyClouds::kSize);
    ledger_.Add(GpuMemoryLedger::Kind::Textures,
                GpuMemoryLedger::TextureBytes(SkyClouds::kSize, SkyClouds::kSize, 1, true));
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
    // Depth clears to the far plane's value by default, so GL_LESS would reject the sky even where
    // nothing was drawn.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    // A failed build is remembered, or every frame would compile and warn again.
    if (!pattern_ && !flat_.id && !flatFailed_) {
        if (auto flat = GLProgram::Build(GLShaderSources::kSkyFlatClouds)) {
            flat_.id = *flat;
            flat_.Locate();
        } else {
            Log::Warn("renderer: {}; the sky keeps its cloud pattern", flat.error());
            flatFailed_ = true;
        }
    }
    const Program& u = pattern_ || !flat_.id ? patterned_ : flat_;
    glUseProgram(u.id);
    // The sky only needs directions: drop the translation for precision far out.
    Matrix4 rotationOnly = view.view;
    // Column 3 of a column-major matrix is the translation.
    rotationOnly[3] = Vector4(0, 0, 0, 1);
    const Matrix4 inv = glm::inverse(view.projection * rotationOnly);
    glUniformMatrix4fv(u.inverseViewProj, 1, GL_FALSE, &inv[0][0]);
    const RenderSettings& rs = plan.settings;
    glUniform3f(u.top, rs.skyTopColor.r, rs.skyTopColor.g, rs.skyTopColor.b);
    glUniform3f(u.horizon, rs.skyHorizonColor.r, rs.skyHorizonColor.g, rs.skyHorizonColor.b);
    glUniform3f(u.ground, rs.skyGroundColor.r, rs.skyGroundColor.g, rs.skyGroundColor.b);
    const Vector3 toSun = plan.hasSun ? -plan.sunDirection : Vector3(0, 1, 0);
    const Color sun = plan.hasSun ? plan.sunColor : Color::Black();
    glUniform3f(u.toSun, toSun.x, toSun.y, toSun.z);
    glUniform3f(u.sunColor, sun.r, sun.g, sun.b);
    // No sun, no disc: a cosine above 1 never matches.
    const float disc =
        plan.hasSun ? std::cos(std::clamp(rs.sunDiscSize, 0.0f, 20.0f) * math::kDeg2Rad) : 2.0f;
    // A disc size of 0 degrees gives a cosine of 1 and 20 or more about 0.94: the bigger the disc,
    // the lower the threshold.
    glUniform2f(u.sun, disc, plan.hasSun ? std::max(rs.sunGlow, 0.0f) : 0.0f);
    glUniform4f(u.cloud, rs.cloudColor.r, rs.cloudColor.g, rs.cloudColor.b,
                std::clamp(rs.cloudCover, 0.0f, 1.0f));
    // Unit 0 must match the glActiveTexture below.
    glUniform1i(u.clouds, 0);
    glUniform1f(u.cloudScale, 1.0f / static_cast<float>(SkyClouds::kCells));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, clouds_);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // glClear obeys the depth mask, so leaving writes off would stop the next depth clear from
    // working.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

}  // namespace engine
