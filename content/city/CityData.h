#pragma once
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace quirandel::content {

// The city as read from data/city/. Positions on the ground are (x, z) pairs whose height
// comes from the terrain; points that must be exact (the record's defaults) carry all three axes.

// One straight street between two ground points. A one-way street runs from `from` to `to`.
struct StreetData {
    std::string name;
    engine::Vector2 from;  // (x, z)
    engine::Vector2 to;    // (x, z)
    float width = 12.0f;   // kerb to kerb, metres
    bool oneWay = false;
    bool avenue = false;
};

// A smooth rise of the ground: height * exp(-d^2 / (2 radius^2)) at distance d from the centre.
struct HillData {
    std::string name;
    engine::Vector2 center;  // (x, z)
    float height = 0.0f;
    float radius = 50.0f;
};

// A tilted slab to jump from.
struct RampData {
    std::string name;
    engine::Vector2 position;  // (x, z) of the foot of the ramp
    float yaw = 0.0f;          // degrees; 0 climbs towards +z
    float length = 12.0f;
    float width = 6.0f;
    float angle = 14.0f;  // degrees of climb
};

// A crossing that routes should avoid when there is a way round.
struct BusyCrossingData {
    engine::Vector2 position;  // (x, z)
    int weight = 0;
};

// How the waypoint generator spaces its nodes along the streets.
struct WaypointSpacing {
    float maxGap = 40.0f;      // no two consecutive nodes further apart than this
    float mergeRadius = 2.0f;  // crossings closer than this become one node
};

struct StreetLayout {
    float sidewalkWidth = 3.0f;
    float sidewalkHeight = 0.15f;
    float margin = 50.0f;  // grass beyond the outermost streets
    std::vector<StreetData> streets;
    std::vector<HillData> hills;
    std::vector<RampData> ramps;
    std::vector<BusyCrossingData> busyCrossings;
    WaypointSpacing spacing;
    // Blocks left open (parks, yards): indices into the block grid, as "column,row" pairs.
    std::vector<std::pair<int, int>> openBlocks;
};

// A place of the city: a named spot on the ground with an optional trigger volume.
// Offsets are in the place's own frame: +z towards its street, -z into its block.
struct PlaceData {
    std::string name;
    engine::Vector2 position;          // (x, z) on the sidewalk or the street
    float yaw = 0.0f;                  // degrees; the way the place faces (towards its street)
    engine::Vector3 trigger{0, 0, 0};  // size of the trigger box; zero for none
    engine::Vector3 triggerOffset{0, 0, 0};
    engine::Vector3 building{0, 0, 0};  // the place's own building (width, height, depth); zero for none
    float setback = 3.0f;               // from the place's position to the building's front
};

// A shop with a turntable view (workshop, clothing store): the entrance, where the bike or the
// rider is put on show, and where that view's camera stands (offsets in the place's frame).
struct ShowroomData {
    PlaceData place;
    engine::Vector3 pivotOffset{0, 0.2f, -10.0f};
    engine::Vector3 cameraOffset{0, 1.6f, -5.0f};
};

struct HouseGradeData {
    int id = 0;
    std::string name;
    int nivelNecessario = 0;        // rider level needed to renovate to this grade
    float valor = 0.0f;             // price of the renovation
    engine::Vector3 size{8, 3, 8};  // interior room
};

// The house: its door outside, the garage beside it, and the interiors of its grades, which share
// one spot away from the street and are shown one at a time.
struct HouseData {
    PlaceData door;    // the door volume ("Casa"); `position` is where the rider stands outside
    PlaceData garage;  // the garage volume
    // Where the motorcycle in use is created and parked: in the garage, since bought motorcycles
    // are delivered there and swapped there.
    engine::Vector2 pivoMoto;
    float pivoMotoYaw = 0.0f;
    engine::Vector3 interiorOrigin{0, 60, 0};  // world position of the interiors' floor centre
    // Spots inside every interior, as offsets from the floor centre.
    engine::Vector3 pivot{0, 0.1f, -2};
    engine::Vector3 bed{2.5f, 0, 2.5f};
    engine::Vector3 exit{0, 0, -3.5f};
    engine::Vector3 renovation{-2.5f, 0, 2.5f};
    engine::Vector3 wardrobe{-2.5f, 0, -2.5f};
    std::vector<HouseGradeData> grades;
};

// Every kind of place, each list in the stable order of the GPS destination lists.
struct PlacesData {
    std::vector<PlaceData> pontosDeEntregas;
    std::vector<PlaceData> barraquinhasDeLanches;
    std::vector<PlaceData> restaurantes;
    std::vector<PlaceData> transportadoras;
    std::vector<PlaceData> postosDeGasolinas;
    std::vector<PlaceData> hospitais;
    std::vector<ShowroomData> oficinas;
    std::vector<ShowroomData> lojasDeRoupas;
    std::vector<PlaceData> ruasDoGrau;
    std::vector<std::string> passageiros;  // names of the moto-taxi passengers
    PlaceData concessionaria;              // the motorcycle dealer
};

// Single points of the scene.
struct CityPoints {
    engine::Vector3 playerStart{265, 6, -565};             // the record's default rider position
    engine::Vector3 motoStart{281, 5, -580.5f};            // the record's default motorcycle position
    engine::Vector3 fullRestart{0, 1, -11};                // where a full restart puts the motorcycle
    engine::Vector3 worldOrigin{0, 0, 0};                  // where the phone's "go to zero" puts the rider
    std::vector<engine::Vector2> pontosDoPlayerAposMorte;  // (x, z)
    engine::Vector2 pontoDoReboque;                        // (x, z)
    engine::Vector2 pontoDaMoto;                           // (x, z)
    float worldEdgeDepth = 30.0f;  // the edge's floor lies this far below the lowest ground
};

// One waypoint of the GPS graph, in graph coordinates (world position minus the GPS object's).
struct Point {
    int origin = 0;               // not read at run time
    std::vector<int> neighbours;  // indices of the waypoints reachable from this one
    engine::Vector3 position;
    int weight = 0;  // extra cost of passing through this waypoint
};

struct CityData {
    StreetLayout layout;
    PlacesData places;
    HouseData house;
    CityPoints points;
    std::vector<Point> waypoints;  // the stored graph; generated from the streets when missing
    bool waypointsStored = false;  // true when waypoints came from waypoints.json
};

}  // namespace quirandel::content
