/*
 * Compiles two shader sources, links them and keeps the program's id for drawing. Build must
 * succeed before Use or Uniform, and every call, the destructor included, needs the OpenGL context
 * current.
 */
#include "app/render/GlProgram.h"

#include <epoxy/gl.h>

namespace quirandel::app {

namespace {

// Returns the shader's id, or 0 after freeing it and copying the log. A log longer than the buffer
// is cut short but still terminated.
unsigned Compile(GLenum type, const char* src, std::string& error) {
    unsigned s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* vertex, const char* fragment, std::string& error) {
    unsigned v = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!v) return false;
    unsigned f = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    unsigned p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // The linked program keeps what it needs, so the shader objects can go whether or not linking
    // worked.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = log;
        glDeleteProgram(p);
        return false;
    }
    // Stored only after a successful link, so a failed Build leaves the object as it was.
    id_ = p;
    return true;
}

// OpenGL answers -1 for a name the linked program does not use, and setting a uniform at -1 is
// silently ignored.
int GlProgram::Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

void GlProgram::Use() const { glUseProgram(id_); }

}  // namespace quirandel::app
