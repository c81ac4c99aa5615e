#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/CameraPose.h"
#include "app/DrawList.h"
#include "app/FrameLoop.h"
#include "app/GameControllers.h"
#include "app/GlWindow.h"
#include "app/HeldSources.h"
#include "app/HudDrawer.h"
#include "app/InputBindings.h"
#include "app/OpenAlAudio.h"
#include "app/ParticleSimulator.h"
#include "app/PointerRouter.h"
#include "app/SceneRenderer.h"
#include "app/UiLayout.h"

union SDL_Event;

namespace engine {
class World;
}

namespace engine {
class InputField;
}

namespace quirandel::app {

struct Options;
class InputRecording;
enum class PointerPhase;

// The game in a window: SDL events into input and widget events, the world's frame, the scene
// drawn with OpenGL, the HUD with Dear ImGui, the sound with OpenAL.
class WindowFrontEnd : private FrameDriver {
public:
    WindowFrontEnd(engine::World& world, const Options& opts);
    ~WindowFrontEnd();
    WindowFrontEnd(const WindowFrontEnd&) = delete;
    WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

    // Opens the window, the GL context, ImGui and the sound. False (with the reason) when there is
    // no display to play on; the caller then runs headless.
    bool Open(std::string& reason);
    // Plays until the window closes, or for `frames` frames; with a screenshot path, writes the
    // last frame there; with a recording, writes every input change into it (and plays fixed
    // frames). Returns the exit code.
    int Run(long frames, const std::string& screenshot, InputRecording* recorder = nullptr);
    // Draws the world as it stands (no frame is run) and writes the picture as a PNG.
    bool Capture(const std::string& file, std::string& error);
    long framesRun() const { return framesRun_; }
    // The player closed the window (or the session got SIGTERM or SIGINT, which SDL turns into the
    // same quit event).
    bool closedByPlayer() const { return closedByPlayer_; }

private:
    bool BeforeFrame(FrameLoop& loop) override;
    float FrameSeconds(FrameLoop& loop) override;
    void AfterFrame(FrameLoop& loop, float dt) override;
    void Draw(float dt);
    void TakeScreenshot(int w, int h);
    void CapFrameRate(int highest);

    void HandleEvent(const SDL_Event& e);
    void HandleWindowEvent(const SDL_Event& e);
    void HandleKey(const SDL_Event& e);
    void HandleFieldKey(engine::InputField& field, const SDL_Event& e);
    void HandleMouseButton(const SDL_Event& e);
    void HandleMouseMotion(const SDL_Event& e);
    void HandleWheel(const SDL_Event& e);
    void HandleFinger(const SDL_Event& e);
    // Every pointer event the HUD gets goes through here, so a recording holds it.
    void Pointer(PointerPhase phase, int id, engine::Vector2 at, bool* onHud = nullptr);
    engine::InputField* FocusedField() const;
    void SetFieldText(engine::InputField& field, const std::string& text);
    void MapInput();
    CameraPose Camera() const;
    void DrawHud();
    void DrawHelp();
    void DrawFrameStats();
    void ClickButtonNamed(const std::string& name);
    engine::Vector2 CanvasPoint(float x, float y) const;

    engine::World& world_;
    const Options& opts_;
    GlWindow window_;
    SceneRenderer renderer_;
    HudDrawer hud_;
    OpenAlAudio audio_;
    InputBindings bindings_;
    PointerRouter router_;
    ParticleSimulator particles_;
    DrawList drawList_;
    std::vector<UiNode> nodes_;
    CanvasMapping mapping_;

    HeldSources held_;
    std::set<std::string> previousHeld_;  // what counted as held last frame
    MappedInput lastMapped_;              // what the mapping wrote last frame
    GameControllers controllers_;
    engine::Vector2 mouseDelta_{};
    float zoomSteps_ = 0.0f;  // wheel steps over the open screen since the last frame
    bool cameraDrag_ = false;
    bool showHelp_ = false;
    bool showFrameStats_ = false;  // F3
    bool helpKeyWasHeld_ = false;  // the help key was held last frame
    bool quit_ = false;
    bool closedByPlayer_ = false;
    bool imguiReady_ = false;
    std::string notice_;  // a problem to tell the player (e.g. a broken controls file)

    // The run under way.
    long frames_ = -1;
    std::string screenshot_;
    InputRecording* recorder_ = nullptr;
    bool fixedFrames_ = false;
    int exitCode_ = 0;
    long framesRun_ = 0;
    double freq_ = 1.0;
    uint64_t last_ = 0, frameStart_ = 0;
};

}  // namespace quirandel::app
