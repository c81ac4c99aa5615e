#pragma once

namespace engine {
class Scene;
}
class Interface;

namespace quirandel::content {

// The background canvas of the full-screen place views (the clothing store and the workshop),
// built once whoever asks first. Above the HUD and below the views, it shades the side of the
// screen the view's lists stand on, and a clear sheet over the whole window takes the presses
// meant for the HUD behind it: the phone, camera and selfie buttons can't be pressed while a view
// owns the screen and its camera.
void EnsureBackgroundCanvas(engine::Scene& s, Interface& ui);

}  // namespace quirandel::content
