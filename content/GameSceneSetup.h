#pragma once
#include <string>
#include <utility>

#include "content/bike/MotoModel.h"
#include "content/bike/RidingRig.h"
#include "content/city/CityBuilder.h"

class Interface;

namespace engine {
class Object;
class Scene;
class Transform;
}  // namespace engine

namespace quirandel::content {

// What the installers of the game scene share while it is built: where the data is, where problems
// go, and what an earlier installer made that a later one needs. Each subsystem installs itself
// through one `Install...(GameSceneSetup&)` function called from BuildGameScene in a fixed order.
struct GameSceneSetup {
    GameSceneSetup(engine::Scene& s, std::string dir, std::string* problems)
        : scene(s), contentDir(std::move(dir)), errors(problems) {}

    engine::Scene& scene;
    std::string contentDir;  // the folder holding city/, motos/ ...
    std::string* errors;     // one line per problem with the data; may be null

    // The registry (InstallGameSystems).
    Interface* ui = nullptr;
    // Where the motorcycle in use stands (InstallCity); null: the test track's start.
    engine::Transform* motoSpawn = nullptr;
    // The built city (InstallCity) once its places went to the registry: its root, waypoints and
    // shared lamp material; empty on the test track.
    CityObjects city;
    // The motorcycle model in use and the riding core (InstallBike); the rig is empty when the model
    // could not be read.
    MotoModel model;
    RidingRig bike;
    // The riding HUD's root (InstallRidingHud); null without a motorcycle.
    engine::Object* hud = nullptr;
    // The camera rig (InstallRiderCamera).
    engine::Transform* cameraRig = nullptr;

    void Report(const std::string& lines) const {
        if (errors) *errors += lines;
    }
};

}  // namespace quirandel::content
