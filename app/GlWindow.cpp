/*
 * Opens a window with an OpenGL 3.3 core context in stages: SDL, window, context, version check. A
 * stage that fails leaves its reason in failure_ and undoes the earlier ones through Close, which
 * also serves the destructor.
 */
#include "app/GlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace quirandel::app {

bool GlWindow::IsHeadlessDriver(const std::string& driver) {
    return driver == "offscreen" || driver == "dummy";
}

GlWindow::~GlWindow() { Close(); }

bool GlWindow::Open(int width, int height, bool fullscreen, bool vsync) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        failure_ = std::string("no display (") + SDL_GetError() + ")";
        return false;
    }
    sdlStarted_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL can start without a real display, and a window would then open but never be seen, so
    // this counts as a failure.
    if (!driver || IsHeadlessDriver(driver)) {
        failure_ = std::string("the video driver \"") + (driver ? driver : "none") + "\" shows nothing";
        Close();
        return false;
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ =
        SDL_CreateWindow("Quirandel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
        // The error text is copied before Close, whose own SDL calls could replace it.
        failure_ = std::string("no window (") + SDL_GetError() + ")";
        Close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        failure_ = std::string("no OpenGL 3.3 context (") + SDL_GetError() + ")";
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // epoxy reports 3.3 as 33 and needs a current context to ask, hence the call above.
    if (epoxy_gl_version() < 33) {
        failure_ = "OpenGL 3.3 is not available";
        Close();
        return false;
    }
    // The swap interval belongs to the current context, so it is set last.
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
    return true;
}

void GlWindow::Swap() { SDL_GL_SwapWindow(window_); }

void GlWindow::ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Measured in pixels, which on a high-DPI screen can be more than the window size passed to Open.
int GlWindow::width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int GlWindow::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

// Tears down in reverse order of creation: context, window, SDL. Each handle is checked and then
// cleared, so this works after a half-finished Open and when called twice.
void GlWindow::Close() {
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (sdlStarted_) SDL_Quit();
    sdlStarted_ = false;
}

}  // namespace quirandel::app
