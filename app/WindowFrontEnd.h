#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/DrawList.h"
#include "app/FollowCamera.h"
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

namespace quirandel::app {

struct Options;

// The game in a window: SDL events into input and widget events, the world's frame, the scene
// drawn with OpenGL, the HUD with Dear ImGui, the sound with OpenAL.
class WindowFrontEnd {
public:
    WindowFrontEnd(engine::World& world, const Options& opts);
    ~WindowFrontEnd();
    WindowFrontEnd(const WindowFrontEnd&) = delete;
    WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

    // Opens the window, the GL context, ImGui and the sound. False (with the reason) when there is
    // no display to play on; the caller then runs headless.
    bool Open(std::string& reason);
    // Plays until the window closes, or for `frames` frames; with a screenshot path, writes the
    // last frame there. Returns the exit code.
    int Run(long frames, const std::string& screenshot);

private:
    void HandleEvent(const SDL_Event& e);
    void MapInput();
    CameraPose Camera(float dt);
    void DrawHud();
    void DrawReadout();
    void DrawHelp();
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
    FollowCamera follow_;
    int seenShifts_ = 0;  // floating-origin shifts the camera has followed
    DrawList drawList_;
    std::vector<UiNode> nodes_;
    CanvasMapping mapping_;

    HeldSources held_;
    std::set<std::string> previousHeld_;  // what counted as held last frame
    MappedInput lastMapped_;  // what the mapping wrote last frame
    GameControllers controllers_;
    engine::Vector2 mouseDelta_{};
    bool cameraDrag_ = false;
    bool showHelp_ = false;
    bool helpKeyWasHeld_ = false;  // the help key was held last frame
    bool quit_ = false;
    bool imguiReady_ = false;
    std::string notice_;  // a problem to tell the player (e.g. a broken controls file)
};

}  // namespace quirandel::app
