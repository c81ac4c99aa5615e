#pragma once

class Interface;

namespace engine {
class Scene;
}

namespace quirandel::content {

struct GameSceneSetup;

// The rider's phone: its controller, the panel that slides up from the phone button with the
// status bar, the app icons and every app's screen, wired into the registry's phone records.
void InstallPhone(engine::Scene& s, Interface& ui);
void InstallPhone(GameSceneSetup& setup);

}  // namespace quirandel::content
