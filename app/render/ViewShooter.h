#pragma once
#include <string>

#include "app/CameraPose.h"
#include "app/DrawList.h"
#include "app/GlWindow.h"
#include "app/SceneRenderer.h"

namespace engine {
class World;
}

namespace quirandel::app {

// The scene drawn from a given camera without the HUD, for pictures and measurements: a window
// with the renderer and nothing else.
class ViewShooter {
public:
    // False (with `error`) when there is no window or the shaders do not build.
    bool Open(int width, int height, std::string& error);
    // Draws a frame of `world` from `camera`; with a path, writes it as a PNG first. Returns false
    // when the picture cannot be written.
    bool Frame(const engine::World& world, const CameraPose& camera, const std::string& png,
               std::string& error);
    const SceneRenderer& renderer() const { return renderer_; }

private:
    GlWindow window_;
    SceneRenderer renderer_;
    DrawList list_;
};

}  // namespace quirandel::app
