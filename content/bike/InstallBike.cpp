/*
 * Puts the motorcycle and its riding input into a scene. Both entry points end in AddRidingCore:
 * BuildRidingRig hands it a given model and new game systems, while InstallBike first loads the
 * saved model, prefers the object that already carries the interface, and turns the finished
 * motorcycle to the spawn's heading.
 */
#include "content/bike/InstallBike.h"

#include <string>

#include "bike/BikeController.h"
#include "bike/ControlHub.h"
#include "bike/InputNames.h"
#include "bike/ReferenciaMoto.h"
#include "bike/keyboardControls.h"
#include "content/GameSceneSetup.h"
#include "content/bike/RiderFigure.h"
#include "content/city/TestTrack.h"
#include "content/game/InstallGameSystems.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "game/Interface.h"
#include "save/CloudVariables.h"

namespace quirandel::content {

namespace {

// Puts the riding input on `systems` (which holds the registry) and a motorcycle in the scene.
RidingRig AddRidingCore(engine::Scene& s, engine::Object& systems, const MotoModel& model,
                        engine::Vector3 position, bool mounted) {
    RidingRig rig;
    rig.ui = systems.GetComponent<Interface>();
    rig.hub = systems.AddComponent<ControlHub>();
    rig.reader = systems.AddComponent<keyboardControls>();
    rig.hub->stringHorizontal = std::string(InputNames::kSteerArrows);
    rig.moto = BuildMoto(s, model, position);
    rig.moto.controller->naMoto = mounted;
    rig.moto.controller->ligada = mounted;
    if (mounted) rig.riderFigure = RiderFigure::Build(s, rig.moto.root->transform(), model);
    // `ui` is null when `systems` has no Interface; the rig then works without this link.
    if (rig.ui) rig.ui->componentes.moto = engine::Ref<engine::Transform>(&rig.moto.root->transform());
    return rig;
}

// The saved model, or the commuter of a new record.
Save::Motos SavedModel() {
    if (Save::CloudVariables* cv = Save::CloudVariables::Instance) {
        int id = cv->dadosSaves.dadosPlayer.IdDaMoto;
        // The range is tested before the cast, so a negative id or one equal to kMotoCount falls
        // back to the commuter, as does a missing save.
        if (id >= 0 && id < Save::kMotoCount) return static_cast<Save::Motos>(id);
    }
    return Save::Motos::Fan125;
}

}  // namespace

RidingRig BuildRidingRig(engine::Scene& s, const MotoModel& model, engine::Vector3 position, bool mounted) {
    return AddRidingCore(s, *BuildGameSystems(s), model, position, mounted);
}

void InstallBike(GameSceneSetup& setup) {
    MotoModel model;
    std::string problems;
    // Loaded before anything is created, so a failed read adds no objects to the scene.
    if (!LoadMotoModel(setup.contentDir, SavedModel(), model, problems)) {
        setup.Report(problems);
        return;
    }
    // The rider starts on foot; he walks to the motorcycle and gets on.
    engine::Vector3 start = kTestTrackStart;
    engine::Quaternion heading = engine::Quaternion::identity();
    if (const engine::Transform* spawn = setup.motoSpawn) {
        start = spawn->position();
        // Only the turn about the vertical axis is taken: a spawn at (10, 90, 5) degrees gives (0,
        // 90, 0), and the motorcycle stands upright.
        heading = engine::Quaternion::Euler(0.0f, spawn->eulerAngles().y, 0.0f);
    }
    // AddRidingCore looks for the Interface on this very object, so the existing one is used where
    // there is one.
    engine::Object& systems = setup.ui ? setup.ui->gameObject() : *BuildGameSystems(setup.scene);
    setup.model = model;
    setup.bike = AddRidingCore(setup.scene, systems, model, start, false);
    setup.bike.moto.root->transform().SetRotation(heading);
    setup.bike.switches = systems.AddComponent<ReferenciaMoto>();
}

}  // namespace quirandel::content
