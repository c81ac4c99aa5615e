#pragma once
#include <memory>
#include <string>
#include <vector>

#include "content/catalog/ContentProblem.h"
#include "content/city/CityData.h"
#include "engine/render/Light.h"
#include "engine/scene/Ref.h"
#include "game/Classes.h"

namespace engine {
class Material;
class Object;
class Scene;
class Transform;
}  // namespace engine

namespace quirandel::content {

// The name of the point light under each street lamp's head: off at build, to be switched on with
// the lamps' glow.
inline constexpr const char* kStreetLampLight = "luzDoPoste";

// One house grade, ready for `Classes/Casas`, with the spots inside its interior. Every spot is a
// trigger box on its own object (tag "Untagged"); the game scene adds the matching components.
struct CityHouseGrade {
    int id = 0;
    int nivelNecessario = 0;
    float valor = 0.0f;
    engine::Ref<engine::Transform> pivotCasa;       // where the rider stands after entering
    engine::Ref<engine::Object> casa;               // the interior, hidden at build
    engine::Ref<engine::Transform> bed;             // sleep spot
    engine::Ref<engine::Transform> exit;            // leave-the-house spot
    engine::Ref<engine::Transform> renovation;      // renovation spot
    engine::Ref<engine::Transform> wardrobe;        // wardrobe entrance
    engine::Ref<engine::Transform> wardrobePivot;   // turntable of the wardrobe view
    engine::Ref<engine::Transform> wardrobeCamera;  // that view's camera (a hidden object with a Camera)
};

// A shop with a turntable view: workshop or clothing store.
struct CityShowroom {
    engine::Ref<engine::Transform> place;     // the GPS destination (and its trigger volume)
    engine::Ref<engine::Transform> entrance;  // the entrance trigger
    engine::Ref<engine::Transform> pivot;     // the turntable
    engine::Ref<engine::Transform>
        camera;  // the view's camera: a hidden object with a Camera, looking at the pivot
};

// One block: its root (the zone's object, positioned at the block's centre) and the indices into
// `CityObjects::zones` of the blocks within 350 m, in zone order.
struct CityZone {
    engine::Ref<engine::Transform> root;
    std::vector<int> vizinhas;
};

// Everything of the city the game scene wires into its registry and components. The city adds no
// game components itself; the installers put them on these objects:
//   houseDoor and destinos.postosDeGasolinas, hospitais, barraquinhasDeLanches: tagged trigger
//     volumes, read through the rider's and the motorcycle's contact forwarders;
//   houses[i].bed / exit / renovation / wardrobe: Dormir, Sair_da_Casa, Reformar_casa,
//     Entrar_na_LojaRoupa (guardaRoupa, pivo = wardrobePivot, camera = wardrobeCamera);
//   garage: Entrar_Garagem; workshops[i].entrance: Entrar_na_Oficina (pivo, camera);
//   clothingStores[i].entrance: Entrar_na_LojaRoupa (pivo, camera);
//   destinos.passageiros[i].passageiro: Coletar_Passageiro; destinos.comida, pacote: coletar;
//     destinos.local_Entrega: Finalizar;
//   worldEdge: Colisor_FimdoMundo; zones[i].root: Zona (vizinhas by index), listed in
//     OtimizacaoZonas._zonas in this order; waypoints: the GPS's points, with the GPS object placed
//     at the city root's origin so graph and world coordinates agree and shift together.
struct CityObjects {
    // Every city object lies under this one root: it is `componentes.Mapa` (also in `pontos`), the
    // map root the floating origin shifts and the save stores, at the world origin when built.
    engine::Ref<engine::Transform> root;

    // The registry's GPS destinations, each list in its stable order, filled here and handed to
    // `Interface::targetGPS` whole by the city's installer. casas[0] is where the rider stands
    // outside the door. The carried objects (pacote, comida) and the drop marker (local_Entrega) are
    // hidden, each with a trigger; they sit at their parent's origin when attached with their local
    // placement kept. The run-time members (entregando, the current job's points) stay unset.
    Classes::DestinosGPS destinos;

    // The registry's points of the city (`Interface::componentes`): only Mapa (the city root),
    // pontosDoPlayerAposMorte, pontoDoReboque, pontoDaMoto, pivotCasa and pivoMoto (in the house's
    // garage: where the motorcycle in use is created and parked) are set here.
    Classes::Componentes pontos;

    // The house: the door volume (tag "Casa"), the garage volume and the grades in upgrade order.
    engine::Ref<engine::Transform> houseDoor;
    engine::Ref<engine::Transform> garage;
    std::vector<CityHouseGrade> houses;

    // The turntable places, in the order of `oficinas` and `lojasDeRoupas`.
    std::vector<CityShowroom> workshops;
    std::vector<CityShowroom> clothingStores;
    engine::Ref<engine::Transform> dealer;

    // Default positions of the save record, the full-restart point and the world origin, as
    // objects (nothing is attached to them).
    engine::Ref<engine::Transform> playerStart;
    engine::Ref<engine::Transform> motoStart;

    // The trigger around and below the city (tag "FimDoMundo").
    engine::Ref<engine::Object> worldEdge;

    std::vector<CityZone> zones;
    std::vector<Point> waypoints;     // graph coordinates = world coordinates at build
    std::vector<StreetData> streets;  // the streets as laid, (x, z) in world coordinates at build

    // The lamps of the street lights along the avenues share this material: switching its
    // emission on lights them all (night), off puts them out. Emission starts off.
    std::shared_ptr<engine::Material> streetLights;
    // The pools of light under those lamps, switched with their glow. They start off.
    std::vector<engine::Ref<engine::Light>> streetLamps;
    // The buildings' facades: their emission lights the windows (the day and night clock's to set).
    std::shared_ptr<engine::Material> windows;
};

// Reads every file of <contentDir>/city/. Never throws: each problem is appended to `problems`
// (with file and path) and the rest is still read, so a broken file costs only what it holds.
// Missing parts fall back to empty lists; a missing waypoint file is generated from the streets.
CityData LoadCityData(const std::string& contentDir, ContentProblems* problems);

// Builds the city under one root object of `scene`: streets (tag "Asfalto") and blocks with
// colliders, merged per block, places with their trigger volumes and tags, the house and its
// interiors, the points and the world's edge.
CityObjects BuildCity(engine::Scene& scene, const CityData& data);

// Both in one: reads <contentDir>/city/ and builds what it could read. Each problem is appended to
// `errors` as one line "city/places.json: /hospitais/0/position: ..." (when given).
CityObjects LoadAndBuildCity(engine::Scene& scene, const std::string& contentDir,
                             std::string* errors = nullptr);

}  // namespace quirandel::content
