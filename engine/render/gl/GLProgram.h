// GLProgram: compiles a vertex and a fragment stage and links them into one
// OpenGL program, with the driver's log in the error when either step fails.
#pragma once

#include <cstdint>

#include "engine/base/Result.h"
#include "engine/render/gl/GLShaderSources.h"

namespace engine {

class GLProgram {
public:
    // Needs a current OpenGL context. The caller owns the returned program id
    // (glDeleteProgram); nothing is left behind on failure.
    static Result<uint32_t> Build(const GLShaderSources::Program& program);
};

}  // namespace engine
