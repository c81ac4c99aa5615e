#pragma once
#include <string>

namespace quirandel::app {

// A linked OpenGL shader program. Uniform locations are looked up once, after linking, by the
// owner; nothing here allocates while drawing.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false with the driver's log in `error`.
    bool Build(const char* vertex, const char* fragment, std::string& error);
    unsigned id() const { return id_; }
    int Uniform(const char* name) const;
    void Use() const;

private:
    unsigned id_ = 0;
};

}  // namespace quirandel::app
