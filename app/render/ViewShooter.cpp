/*
 * Draws a world from a given camera into a window, optionally saving the picture. Open must
 * succeed before Frame, and it opens the window before initialising the renderer.
 */
#include "app/render/ViewShooter.h"

#include "app/DrawListBuilder.h"
#include "app/Screenshot.h"

namespace quirandel::app {

bool ViewShooter::Open(int width, int height, std::string& error) {
    if (!window_.Open(width, height, false, false)) {
        error = window_.failure();
        return false;
    }
    return renderer_.Init(error);
}

bool ViewShooter::Frame(const engine::World& world, const CameraPose& camera, const std::string& png,
                        std::string& error) {
    const int w = window_.width(), h = window_.height();
    DrawListBuilder::Build(world, camera, h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f,
                           list_);
    renderer_.Draw(list_, w, h);
    // An empty path counts as success; the capture precedes Swap, which runs even when it fails.
    const bool ok = png.empty() || Screenshot::Capture(w, h, png, error);
    window_.Swap();
    return ok;
}

}  // namespace quirandel::app
