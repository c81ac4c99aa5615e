#pragma once
#include <string>

#include "content/bike/MotoLights.h"

class Luzes;
class Painel;

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace quirandel::content {

struct GameSceneSetup;

struct MotoObjects;

// What InstallLights put into the scene.
struct LightObjects {
    Luzes* lamps = nullptr;
    Painel* dashboard = nullptr;
    engine::Object* beam = nullptr;          // the headlight's projected light, shown while it is on
    engine::Object* digitalPanel = nullptr;  // the dashboard's HUD panel (null without one)
};

// Gives the motorcycle its lamps and dashboard as the model's data describe them: the headlight's
// bulb, glass and beam, the four blinkers and the brake light, the dashboard's indicator lamps and
// needles on the handlebar, and the digital panel (speed, gear, rev and fuel bars) on the HUD under
// `hud` (when given and the model has one). Lamps are materials whose emission the lights switch.
LightObjects InstallLights(engine::Scene& scene, const MotoObjects& moto, engine::Object* hud,
                           const MotoLights& data);

// The same with the model's data read from <contentDir>/motos/; a problem with them is appended to
// `errors` (one line each) and the defaults stand in for what could not be read.
LightObjects InstallLights(engine::Scene& scene, const MotoObjects& moto, engine::Object* hud,
                           const std::string& contentDir, std::string* errors = nullptr);
// The same in the game scene, once the motorcycle and the riding HUD are installed.
void InstallLights(GameSceneSetup& setup);

}  // namespace quirandel::content
