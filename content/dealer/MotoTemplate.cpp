/*
 * Gives back a recipe for a motorcycle, not the motorcycle: each run of the Prefab's build
 * function reads the model afresh and assembles a new set of objects. AddParts is the step that
 * fits the parts and exhaust voices to the result.
 */
#include "content/dealer/MotoTemplate.h"

#include <vector>

#include "bike/Modificacoes_Bike.h"
#include "content/audio/ExhaustVoiceCatalogue.h"
#include "content/bike/InstallLights.h"
#include "content/bike/MotoBuilder.h"
#include "content/bike/MotoModel.h"
#include "content/bike/MotoSoundBuilder.h"
#include "content/bike/PartCatalogue.h"
#include "content/rider/MountPoints.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/InteracoesMoto.h"

namespace quirandel::content {

namespace {

// The parts and the exhaust voices, as the game scene gives them to the motorcycle in use. The
// shipped files passed the content check; a problem here only leaves a part out.
void AddParts(engine::Scene& s, const std::string& contentDir, const MotoObjects& moto,
              const MotoModel& model) {
    auto* parts = moto.root->GetComponent<Modificacoes_Bike>();
    if (!parts) return;
    PartCatalogue catalogue;
    ContentProblems problems;
    // The voices are matched against this catalogue, so without it the step ends; a failed voice
    // list still leaves the parts built.
    if (!LoadPartCatalogue(contentDir, model.moto, catalogue, problems)) return;
    BuildPartCatalogue(s, moto, model, catalogue, *parts);
    std::vector<ExhaustVoice> voices;
    if (ExhaustVoiceCatalogue::Load(contentDir, voices, problems))
        GiveExhaustVoices(*parts, catalogue, voices);
}

}  // namespace

engine::Prefab MotoTemplate(const std::string& contentDir, Save::Motos moto,
                            engine::Ref<engine::Object> hud) {
    engine::Prefab p;
    p.name = std::string("Moto_") + MotoName(moto);
    // Captures copies, because the function runs after this call has returned and the caller's
    // arguments may be gone.
    p.build = [contentDir, moto, hud](engine::Scene& s, engine::Transform* parent) -> engine::Object* {
        MotoModel model;
        std::string problems;
        // Tested before BuildMoto, so an unreadable model leaves no half-built objects in the
        // scene.
        if (!LoadMotoModel(contentDir, moto, model, problems)) return nullptr;
        MotoObjects built = BuildMoto(s, model, {});
        if (parent) built.root->transform().SetParent(parent, false);
        InstallLights(s, built, hud.get(), contentDir);
        built.root->AddComponent<InteracoesMoto>();
        AddParts(s, contentDir, built, model);
        BuildMountPoints(s, built, model);
        return built.root;
    };
    return p;
}

}  // namespace quirandel::content
