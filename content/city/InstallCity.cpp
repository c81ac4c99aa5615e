#include "content/city/InstallCity.h"

#include <filesystem>
#include <string>
#include <utility>

#include "content/GameSceneSetup.h"
#include "content/city/CityBuilder.h"
#include "content/city/TestTrack.h"
#include "engine/loop/World.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "game/Interface.h"

namespace quirandel::content {

namespace {

// The sun of a clear mid-morning, 50 degrees up in the north-east, slightly warm, with the ambient
// dimmed so lit and shaded faces differ. The day-and-night clock will turn and dim it by its name.
void AddSun(engine::Scene& s) {
    engine::Object* sun = s.CreateObject("Sol");
    sun->transform().SetRotation(engine::Quaternion::Euler(50.0f, 210.0f, 0.0f));
    auto* light = sun->AddComponent<engine::Light>();
    light->type = engine::Light::Type::Directional;
    light->color = {1.0f, 0.95f, 0.85f, 1.0f};
    light->intensity = 0.8f;
    s.world().System<engine::RenderSettings>().ambientIntensity = 0.75f;
}

bool HasCity(const std::string& contentDir) {
    std::error_code ec;
    return std::filesystem::is_directory(contentDir + "/city", ec);
}

// The city's points of the registry; the rest of `componentes` belongs to other installers.
void TakePoints(Classes::Componentes& to, Classes::Componentes&& city) {
    to.Mapa = city.Mapa;
    to.pontosDoPlayerAposMorte = std::move(city.pontosDoPlayerAposMorte);
    to.pontoDoReboque = city.pontoDoReboque;
    to.pontoDaMoto = city.pontoDaMoto;
    to.pivotCasa = city.pivotCasa;
    to.pivoMoto = city.pivoMoto;
}

}  // namespace

void InstallCity(GameSceneSetup& setup) {
    if (!HasCity(setup.contentDir)) {
        BuildTestTrack(setup.scene);
        AddSun(setup.scene);
        return;
    }
    CityObjects city = LoadAndBuildCity(setup.scene, setup.contentDir, setup.errors);
    AddSun(setup.scene);
    // The motorcycle in use is parked in the garage, facing its way out.
    setup.motoSpawn = city.pontos.pivoMoto ? city.pontos.pivoMoto.get() : city.motoStart.get();
    if (setup.ui) {
        setup.ui->targetGPS = std::move(city.destinos);
        TakePoints(setup.ui->componentes, std::move(city.pontos));
    }
    setup.city = std::move(city);
}

}  // namespace quirandel::content
