/*
 * Creates the object that holds the interface and message components, and publishes the interface
 * through `setup.ui` for other installers.
 */
#include "content/game/InstallGameSystems.h"

#include "content/GameSceneSetup.h"
#include "engine/scene/Scene.h"
#include "game/Interface.h"
#include "game/MensagemUniversal.h"

namespace quirandel::content {

engine::Object* BuildGameSystems(engine::Scene& scene) {
    engine::Object* systems = scene.CreateObject("GameSystems");
    systems->AddComponent<Interface>();
    systems->AddComponent<MensagemUniversal>();
    return systems;
}

void InstallGameSystems(GameSceneSetup& setup) {
    // Installers that return early on a null `ui`, such as the economy's, must run after this
    // assignment.
    setup.ui = BuildGameSystems(setup.scene)->GetComponent<Interface>();
}

}  // namespace quirandel::content
