/*
 * Compile() turns one stage into a shader or returns the driver's log as an error, and Build()
 * links two of them. Each failing path deletes the GL objects made so far, so only a linked
 * program reaches the caller, who then owns it.
 */
#include "engine/render/gl/GLProgram.h"

#include <epoxy/gl.h>

#include <string>

namespace engine {
namespace {

Result<GLuint> Compile(GLenum type, const char* defines, const char* body, const char* what) {
    const GLuint s = glCreateShader(type);
    // GL joins the strings in this order, so the defines take effect in the body. No lengths are
    // passed, so each string must be non-null and zero-terminated.
    const char* sources[] = {GLShaderSources::Preamble(), defines, body};
    glShaderSource(s, 3, sources, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        return Error(std::string("shader ") + what + " does not compile: " + log);
    }
    return s;
}

}  // namespace

Result<uint32_t> GLProgram::Build(const GLShaderSources::Program& program) {
    auto v = Compile(GL_VERTEX_SHADER, program.defines, program.vertex, program.name);
    if (!v) return Error(v.error());
    auto f = Compile(GL_FRAGMENT_SHADER, program.defines, program.fragment, program.name);
    if (!f) {
        glDeleteShader(*v);
        return Error(f.error());
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, *v);
    glAttachShader(p, *f);
    glLinkProgram(p);
    // Attached shaders are only marked here and go when the program is deleted, whether or not the
    // link worked.
    glDeleteShader(*v);
    glDeleteShader(*f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        glDeleteProgram(p);
        return Error(std::string("shader ") + program.name + " does not link: " + log);
    }
    return p;
}

}  // namespace engine
