#include "content/GameScene.h"

#include "content/GameSceneSetup.h"
#include "content/ads/InstallAds.h"
#include "content/bike/InstallLights.h"
#include "content/bike/InstallRabeta.h"
#include "content/bike/MotoSoundBuilder.h"
#include "content/city/InstallCity.h"
#include "content/dealer/InstallDealer.h"
#include "content/economy/InstallEconomy.h"
#include "content/game/InstallGameManager.h"
#include "content/game/InstallGameSystems.h"
#include "content/hud/InstallRidingHud.h"
#include "content/jobs/InstallJobs.h"
#include "content/phone/InstallPhone.h"
#include "content/places/InstallPlaces.h"
#include "content/rider/InstallRider.h"
#include "content/rider/InstallRiderCamera.h"
#include "content/store/InstallStore.h"
#include "content/vitals/InstallVitals.h"
#include "content/workshop/InstallWorkshop.h"
#include "content/world/InstallWorld.h"
#include "content/world/InstallZones.h"
#include "engine/loop/World.h"

namespace quirandel::content {

void RegisterScenes(engine::World& world, const std::string& contentDir) {
    world.scenes.Register(kGameSceneName, [contentDir](engine::Scene& s) { BuildGameScene(s, contentDir); });
}

void BuildGameScene(engine::Scene& scene, const std::string& contentDir, std::string* errors) {
    GameSceneSetup setup(scene, contentDir, errors);
    PrepareMotoSounds();  // synthesized beside the city's build, ready for the motorcycle's
    // One installer per subsystem, in this order: each may use what the ones above it made (see
    // GameSceneSetup). A new subsystem appends its line.
    InstallGameSystems(setup);  // the registry and the message popup
    InstallCity(setup);         // the city (or the test track), the sun, the registry's places
    InstallBike(setup);         // the motorcycle in use, the riding input and switches
    InstallWorld(setup);        // route finding, the route lines and map icons, the clock and sky
    InstallRiderCamera(setup);  // the camera rig following the motorcycle
    InstallZones(setup);        // the city's zones, the floating origin and the world's edge
    InstallRidingHud(setup);    // the riding HUD over it
    InstallLights(setup);       // the motorcycle's lamps and dashboard
    InstallGameManager(setup);  // the game manager, the walking rider's body, the parts catalogue
    InstallRider(setup);        // the rider on foot, mounting, cameras and falls
    InstallEconomy(setup);      // the wallet, the clothing catalogues and the money HUD
    InstallVitals(setup);       // the vitals on the walking rider and their HUD
    InstallJobs(setup);         // the job controller, its volumes, bags and HUD
    InstallPhone(setup);        // the phone, its apps, the prize wheel and the loan offer
    InstallPlaces(setup);       // the pump, the counters and the house with their screens
    InstallAds(setup);          // the ads manager, the house advertising and its screen
    InstallRabeta(setup);       // the tail volume of the motorcycle and the scraping panels
    InstallDealer(setup);       // the dealer's showroom, the garage's swap panel, the models for sale
    InstallWorkshop(setup);     // the workshops' entrances and the workshop view
    InstallStore(setup);        // the clothing store, the wardrobe and the rider's clothes
}

}  // namespace quirandel::content
