#pragma once
#include <string>

struct SDL_Window;

namespace quirandel::app {

// The SDL window with its OpenGL 3.3 core context. Opening fails softly: the caller then runs
// headless and `failure` says why.
class GlWindow {
public:
    GlWindow() = default;
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // SDL video drivers that give no picture, so the game runs headless under them.
    static bool IsHeadlessDriver(const std::string& driver);

    bool Open(int width, int height, bool fullscreen, bool vsync);
    void Swap();
    // Between a window and the whole screen.
    void ToggleFullscreen();

    SDL_Window* window() const { return window_; }
    void* context() const { return context_; }
    int width() const;
    int height() const;
    const std::string& failure() const { return failure_; }

private:
    void Close();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool sdlStarted_ = false;
    std::string failure_;
};

}  // namespace quirandel::app
