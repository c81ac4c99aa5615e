/*
 * Builds the city from the shipped data and checks the resulting scene: destinations, tags, solid
 * ground, streets, lamps, zones and house interiors. LoadCityData gives the data, BuildCity turns
 * it into scene objects, and the CityObjects it returns holds the references the tests follow.
 * Most tests share that one world and find surfaces by casting rays straight down, mainly through
 * GroundUnder. The tests that drop bodies or move the root build a world of their own, and the one
 * that shows a house interior hides it again, because later tests see the same shared city.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "content/city/CityBlocks.h"
#include "content/city/CityBuilder.h"
#include "engine/loop/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace quirandel::content {
namespace {

using engine::Vector3;

// The shipped city, loaded and built once for the whole suite (building it is the slow part).
class ShippedCity : public ::testing::Test {
protected:
    // The order matters: BuildCity reads data_ and fills city_, so both must exist before the
    // scene is built. Problems met while loading are kept in problems_ for the test that lists
    // them.
    static void SetUpTestSuite() {
        world_ = new engine::World;
        data_ = new CityData(LoadCityData(QUIRANDEL_CONTENT_DIR, &problems_));
        city_ = new CityObjects;
        world_->BuildScene("Cidade", [](engine::Scene& s) { *city_ = BuildCity(s, *data_); });
        world_->Frame(0.02f);  // colliders join the physics world
    }
    // Takes things down in the reverse order of their creation, so the references in city_ are
    // gone before the world that owns their objects.
    static void TearDownTestSuite() {
        delete city_;
        delete data_;
        delete world_;
    }

    // What a ray straight down from above the point hits first, ignoring triggers.
    static engine::Collider* GroundUnder(Vector3 p, float& topY) {
        // The ray starts 3 m above the point and is 50 m long, so a point at height 6 is searched
        // from 9 down to -41. Something solid less than 3 m overhead is hit before the ground.
        // topY is left untouched on a miss, which is why callers set it first.
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(*world_, p + Vector3{0, 3, 0}, Vector3::down(), 50.0f, hit))
            return nullptr;
        topY = hit.point.y;
        return hit.collider;
    }

    static inline engine::World* world_ = nullptr;
    static inline CityData* data_ = nullptr;
    static inline CityObjects* city_ = nullptr;
    static inline ContentProblems problems_;
};

TEST_F(ShippedCity, loadsWithoutProblems) {
    for (const auto& p : problems_) ADD_FAILURE() << p.ToString();
}

TEST_F(ShippedCity, fillsEveryDestinationListInTheOrderOfTheData) {
    // `built` refers to the city's own list without copying it, and atLeast is a lower limit, so
    // adding places to the data does not break the test.
    struct List {
        const char* name;
        const std::vector<engine::Ref<engine::Transform>>& built;
        size_t atLeast;
    };
    const Classes::DestinosGPS& d = city_->destinos;
    const List lists[] = {{"pontosDeEntregas", d.pontosDeEntregas, 20},
                          {"barraquinhasDeLanches", d.barraquinhasDeLanches, 3},
                          {"restaurantes", d.restaurantes, 5},
                          {"transportadoras", d.transportadoras, 3},
                          {"postosDeGasolinas", d.postosDeGasolinas, 2},
                          {"hospitais", d.hospitais, 2},
                          {"oficinas", d.oficinas, 2},
                          {"lojasDeRoupas", d.lojasDeRoupas, 2},
                          {"garagens", d.garagens, 1},
                          {"casas", d.casas, 1},
                          {"ruasDoGrau", d.ruasDoGrau, 3}};
    for (const List& l : lists) {
        EXPECT_GE(l.built.size(), l.atLeast) << l.name;
        for (const auto& t : l.built) EXPECT_TRUE(t) << l.name;
    }
    // The sizes must match before both lists are read with the same index. Equal names at equal
    // indexes then show that the order of the data was kept.
    ASSERT_EQ(d.postosDeGasolinas.size(), data_->places.postosDeGasolinas.size());
    for (size_t i = 0; i < d.postosDeGasolinas.size(); ++i)
        EXPECT_EQ(d.postosDeGasolinas[i]->gameObject().name, data_->places.postosDeGasolinas[i].name);
    EXPECT_EQ(d.passageiros.size(), 8u);
}

TEST_F(ShippedCity, theFourSimplePlacesCarryTheTagTheGameComparesOnTheirTriggerVolume) {
    struct Tagged {
        const std::vector<engine::Ref<engine::Transform>>& places;
        const char* tag;
    };
    const Classes::DestinosGPS& d = city_->destinos;
    for (const Tagged& t :
         {Tagged{d.postosDeGasolinas, "PostoDeGasolina"}, Tagged{d.casas, "Casa"},
          Tagged{d.hospitais, "Hospital"}, Tagged{d.barraquinhasDeLanches, "BarraquinhaDeLanche"}}) {
        for (const auto& place : t.places) {
            EXPECT_EQ(place->gameObject().tag, t.tag);
            // The trigger is looked up on the very object that carries the tag. A trigger on a
            // child would leave the tag on a different object from the one touched.
            auto* trigger = place->gameObject().GetComponent<engine::BoxCollider>();
            ASSERT_NE(trigger, nullptr) << place->gameObject().name;
            EXPECT_TRUE(trigger->isTrigger()) << place->gameObject().name;
        }
    }
}

TEST_F(ShippedCity, theDefaultPositionsStandOnSomethingSolidJustBelowThem) {
    struct Spot {
        const char* what;
        Vector3 at;
        const char* tag;  // nullptr: any surface
    };
    const Spot spots[] = {{"rider's start", {265, 6, -565}, nullptr},
                          {"motorcycle's start", {281, 5, -580.5f}, nullptr},
                          {"full restart", {0, 1, -11}, "Asfalto"},
                          {"world origin", {0, 0.01f, 0}, "Asfalto"}};
    for (const Spot& s : spots) {
        float top = 0;
        engine::Collider* ground = GroundUnder(s.at, top);
        ASSERT_NE(ground, nullptr) << s.what;
        // The surface may be at most 0.02 above the position and 2.5 below it. The rider's start
        // at height 6 thus accepts ground from 3.5 to 6.02.
        EXPECT_LE(top, s.at.y + 0.02f) << s.what;
        EXPECT_GE(top, s.at.y - 2.5f) << s.what;
        if (s.tag) {
            EXPECT_EQ(ground->gameObject().tag, s.tag) << s.what;
        }
    }
}

TEST_F(ShippedCity, theMotorcycleInUseIsCreatedInsideTheGarageOnItsFloor) {
    ASSERT_TRUE(city_->pontos.pivoMoto);
    Vector3 at = city_->pontos.pivoMoto->position();
    auto* garage = city_->garage->gameObject().GetComponent<engine::BoxCollider>();
    ASSERT_NE(garage, nullptr);
    // The point is lifted by half a metre so that it does not lie right on the bottom face of the
    // garage volume, where rounding could decide the answer.
    EXPECT_TRUE(garage->ContainsPoint(at + Vector3{0, 0.5f, 0}));
    float top = 0;
    ASSERT_NE(GroundUnder(at, top), nullptr);
    EXPECT_NEAR(top, at.y, 0.5f);
}

TEST_F(ShippedCity, bodiesDroppedAtTheStartsAndOnTheSteepestStreetComeToRestOnTheGround) {
    // A separate world keeps the boxes out of the shared one, where the rays of other tests could
    // hit them.
    engine::World world;
    std::vector<engine::Object*> boxes;
    // The rider's and motorcycle's starts, and a fall of about 9 m (a jump gone wrong) onto Rua do
    // Comércio on the flank of the big hill.
    const Vector3 drops[] = {{265, 6, -565}, {281, 5, -580.5f}, {-250, 12, 340}};
    world.BuildScene("Cidade", [&](engine::Scene& s) {
        BuildCity(s, *data_);
        for (Vector3 at : drops) {
            engine::Object* box = s.CreateObject("Caixa");
            box->transform().SetPosition(at);
            box->AddComponent<engine::BoxCollider>(Vector3{0.8f, 0.8f, 0.8f});
            box->AddComponent<engine::Rigidbody>();
            boxes.push_back(box);
        }
    });
    // 200 frames of 0.02 s make 4 seconds for falling and settling.
    for (int i = 0; i < 200; ++i) world.Frame(0.02f);
    for (size_t i = 0; i < boxes.size(); ++i) {
        Vector3 at = boxes[i]->transform().position();
        float top = 0;
        // This ray is cast in the shared city, which has the same ground but no boxes, so it
        // cannot hit the box it is measuring.
        ASSERT_NE(GroundUnder({at.x, at.y + 2, at.z}, top), nullptr)
            << "box " << i << " at " << at.x << " " << at.y << " " << at.z;
        // The box is 0.8 m high and its position is its centre, so at rest it sits 0.4 above the
        // surface: over ground at 5.0 it should be near 5.4. The tolerance of 0.25 leaves room for
        // a box tilted on a slope.
        EXPECT_NEAR(at.y, top + 0.4f, 0.25f) << "box " << i << " did not settle on the ground";
    }
}

TEST_F(ShippedCity, theTurntableViewsLookAtPivotsOnOpenGroundAndStartHidden) {
    std::vector<CityShowroom> rooms = city_->workshops;
    rooms.insert(rooms.end(), city_->clothingStores.begin(), city_->clothingStores.end());
    ASSERT_EQ(rooms.size(), 4u);
    for (const CityShowroom& room : rooms) {
        const std::string& name = room.place->gameObject().name;
        ASSERT_TRUE(room.pivot && room.camera) << name;
        EXPECT_FALSE(room.camera->gameObject().activeSelf()) << name;
        Vector3 toPivot = (room.pivot->position() - room.camera->position()).normalized();
        // Above 0.9 the pivot lies within about 26 degrees of the middle of the camera's view.
        EXPECT_GT(Vector3::Dot(room.camera->forward(), toPivot), 0.9f) << name;
        float top = 0;
        engine::Collider* under = GroundUnder(room.pivot->position(), top);
        ASSERT_NE(under, nullptr) << name;
        EXPECT_NEAR(top, room.pivot->position().y, 0.5f) << name << " stands on " << under->gameObject().name;
    }
}

TEST_F(ShippedCity, theRampClimbsFromItsFootInTheWayItFaces) {
    ASSERT_FALSE(data_->layout.ramps.empty());
    const RampData& ramp = data_->layout.ramps[0];
    float yaw = ramp.yaw * 3.14159265f / 180.0f;
    // Yaw 0 points along +z and yaw 90 along +x. The ramp's position is a point on the map, so its
    // y becomes the world's z in the line below.
    Vector3 along{std::sin(yaw), 0, std::cos(yaw)};
    Vector3 foot{ramp.position.x, 20, ramp.position.y};
    float low = 0, high = 0;
    // Sampling at 15% and 85% of the length stays clear of the two ends, where a ray could miss
    // the ramp. That leaves 70% of the climb between the samples: for a length of 10 and an angle
    // of 15 degrees, 10 * 0.7 * 0.259 gives about 1.8.
    engine::Collider* start = GroundUnder(foot + along * (ramp.length * 0.15f), low);
    engine::Collider* end = GroundUnder(foot + along * (ramp.length * 0.85f), high);
    ASSERT_NE(start, nullptr);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->gameObject().tag, "Asfalto");
    float rise = ramp.length * 0.7f * std::sin(ramp.angle * 3.14159265f / 180.0f);
    EXPECT_NEAR(high - low, rise, 0.3f);
}

TEST_F(ShippedCity, everyPlaceAndPointStandsInTheOpenNotUnderARoof) {
    std::vector<engine::Ref<engine::Transform>> spots;
    const Classes::DestinosGPS& d = city_->destinos;
    // The braces need pointers of a single type. The lists reached through `d` are const, so the
    // one taken from the non-const city_->pontos has to be made const as well, or the loop does
    // not compile.
    for (const auto* list :
         {&d.pontosDeEntregas, &d.barraquinhasDeLanches, &d.restaurantes, &d.transportadoras,
          &d.postosDeGasolinas, &d.hospitais, &d.oficinas, &d.lojasDeRoupas, &d.garagens, &d.casas,
          &d.ruasDoGrau, &std::as_const(city_->pontos).pontosDoPlayerAposMorte})
        spots.insert(spots.end(), list->begin(), list->end());
    spots.push_back(city_->pontos.pontoDoReboque);
    spots.push_back(city_->pontos.pontoDaMoto);
    spots.push_back(city_->dealer);
    for (const auto& spot : spots) {
        ASSERT_TRUE(spot);
        engine::RaycastHit hit;
        // GroundUnder would start only 3 m up, possibly already below a high roof. This ray starts
        // 60 m up and ends 20 m below the spot, so a roof in between is hit first and shows as a
        // wrong height.
        Vector3 above = spot->position() + Vector3{0, 60, 0};
        ASSERT_TRUE(engine::Physics::Raycast(*world_, above, Vector3::down(), 80.0f, hit))
            << spot->gameObject().name;
        EXPECT_NEAR(hit.point.y, spot->position().y, 0.15f)
            << spot->gameObject().name << " is under " << hit.collider->gameObject().name;
    }
}

TEST_F(ShippedCity, theStreetLightsShareOneMaterialThatStartsDark) {
    ASSERT_TRUE(city_->streetLights);
    EXPECT_FALSE(city_->streetLights->emissionEnabled);
    int lit = 0;
    for (const auto& obj : world_->scene().objects()) {
        auto* r = obj->GetComponent<engine::MeshRenderer>();
        // Compares the material object itself, not its colours: lamps that share it can all be lit
        // by one change.
        if (r && r->sharedMaterial() == city_->streetLights) {
            ++lit;
            EXPECT_TRUE(obj->transform().parent() && obj->transform().parent()->parent() == city_->root.get())
                << "lamps belong to their block, so zone culling hides them with it";
        }
    }
    // Guards against a loop that matched nothing and so checked nothing.
    EXPECT_GT(lit, 20);
}

TEST_F(ShippedCity, theStreetsAreDrawnInPiecesBesideTheBlockThatCarriesEach) {
    // Each piece hangs under a block and lies within the widest street of that block's edges.
    CityBlocks blocks(data_->layout);
    float widest = 0;
    for (const StreetData& s : data_->layout.streets) widest = std::max(widest, s.width);
    int pieces = 0;
    for (const auto& obj : world_->scene().objects()) {
        // Two kinds of object bear this name: the ones directly under the root carry the collider,
        // and the ones under a block carry the drawn pieces. Only the latter are measured here.
        if (obj->name != "Ruas" || obj->transform().parent() == city_->root.get()) continue;
        for (auto* r : obj->GetComponentsInChildren<engine::MeshRenderer>(true)) {
            // Turns the two corners of the mesh's bounds into world positions. They remain the
            // lowest and highest corner only as long as the pieces are not rotated.
            const Vector3 lo = r->transform().TransformPoint(r->mesh->boundsMin());
            const Vector3 hi = r->transform().TransformPoint(r->mesh->boundsMax());
            const Vector3 block = obj->transform().parent()->position();
            const CityBlock* b = blocks.At({block.x, block.z});
            ASSERT_TRUE(b) << obj->transform().parent()->gameObject().name;
            // A piece may reach past its block by one widest street and no more. With a block from
            // x = 100 to 200 and a widest street of 12, it must stay between 87.99 and 212.01. The
            // block's min.y and max.y are compared with the world's z.
            EXPECT_GE(lo.x, b->min.x - widest - 0.01f);
            EXPECT_LE(hi.x, b->max.x + widest + 0.01f);
            EXPECT_GE(lo.z, b->min.y - widest - 0.01f);
            EXPECT_LE(hi.z, b->max.y + widest + 0.01f);
            ++pieces;
        }
    }
    EXPECT_GT(pieces, static_cast<int>(blocks.blocks().size()));  // asphalt and paint by most blocks
    // The whole street still collides as one, and draws nothing itself.
    for (const auto& obj : world_->scene().objects())
        if (obj->name == "Ruas" && obj->transform().parent() == city_->root.get()) {
            EXPECT_TRUE(obj->GetComponent<engine::MeshCollider>());
            EXPECT_FALSE(obj->GetComponent<engine::MeshRenderer>());
        }
}

TEST_F(ShippedCity, everyStreetLampHasAPoolOfLightUnderItsHeadOffByDay) {
    int lamps = 0;
    for (const auto& obj : world_->scene().objects()) {
        auto* r = obj->GetComponent<engine::MeshRenderer>();
        if (!r || r->sharedMaterial() != city_->streetLights) continue;
        // One lamp head is one box of 24 corners; each has its light just below it.
        const size_t heads = r->mesh->positions.size() / 24;
        size_t lights = 0;
        for (engine::Transform* child : obj->transform().children()) {
            auto* light = child->gameObject().GetComponent<engine::Light>();
            if (!light || child->gameObject().name != kStreetLampLight) continue;
            ++lights;
            EXPECT_FALSE(light->enabled()) << "lamps are dark by day";
            EXPECT_EQ(light->type, engine::Light::Type::Point);
            const Vector3 at = child->localPosition();
            // Mesh corners and the child's localPosition are both in the lamp object's own space,
            // so they can be compared directly. Starting from infinity lets the first corner
            // replace it.
            float nearest = INFINITY;
            for (Vector3 p : r->mesh->positions) nearest = std::min(nearest, Vector3::Distance(p, at));
            EXPECT_LT(nearest, 0.6f) << "a light hangs under its lamp's head";
            // The pool reaches the ground below the head, with room to spread round its foot.
            engine::RaycastHit hit;
            // The ray is only as long as the light's range, so a light too weak to reach the
            // ground misses and fails here.
            ASSERT_TRUE(
                engine::Physics::Raycast(*world_, child->position(), Vector3::down(), light->range, hit));
            // A light hanging 6 m above the ground needs a range of more than 9.
            EXPECT_GT(light->range, (child->position().y - hit.point.y) * 1.5f);
        }
        EXPECT_EQ(lights, heads);
        lamps += static_cast<int>(lights);
    }
    EXPECT_GT(lamps, 20);
}

TEST_F(ShippedCity, shiftingTheRootAsTheFloatingOriginDoesCarriesTheStreetsAlong) {
    // The root is moved in a second city, leaving the shared one in place as the reference to
    // compare with.
    engine::World world;
    CityObjects city;
    world.BuildScene("Cidade", [&](engine::Scene& s) { city = BuildCity(s, *data_); });
    world.Frame(0.02f);
    const Vector3 shift{-120, 0, -90};
    city.root->SetPosition(city.root->position() + shift);
    // The physics world needs this frame to take over the new positions before the rays are cast.
    world.Frame(0.02f);
    for (Vector3 at : {Vector3{0, 0.5f, -11}, Vector3{265, 6, -565}}) {
        engine::RaycastHit hit;
        ASSERT_TRUE(
            engine::Physics::Raycast(world, at + shift + Vector3{0, 3, 0}, Vector3::down(), 20.0f, hit));
        float top = 0;
        GroundUnder(at, top);  // the same spot in the unshifted city
        // The shift has no height in it, so the ground at the shifted spot must be as high as at
        // the original one.
        EXPECT_NEAR(hit.point.y, top, 0.05f);
    }
    EXPECT_LT(Vector3::Distance(city.pontos.pontoDoReboque->position(),
                                city_->pontos.pontoDoReboque->position() + shift),
              1e-3f);
}

TEST_F(ShippedCity, everyStreetIsPavedWithoutGapsOrStepsAlongBothLanes) {
    for (const StreetData& s : data_->layout.streets) {
        engine::Vector2 d = s.to - s.from;
        float length = d.magnitude();
        // Dividing by the length requires a street whose two ends differ. `right` is the direction
        // turned a quarter to the right: heading (0, 1) gives (1, 0). At a width of 12 the lanes
        // checked lie 3 m to either side of the middle.
        engine::Vector2 dir = d / length, right{dir.y, -dir.x};
        int holes = 0;
        float previous = NAN;
        for (float along = 0; along <= length; along += 5.0f) {
            for (float lane : {-0.25f, 0.25f}) {
                engine::Vector2 p = s.from + dir * along + right * (lane * s.width);
                float top = 0;
                // Starting from 40 the ray covers heights from 43 down to -7, enough to come down
                // on a street on a hill. Map y becomes world z.
                engine::Collider* ground = GroundUnder({p.x, 40, p.y}, top);
                if (!ground || ground->gameObject().tag != "Asfalto") {
                    ++holes;
                    continue;
                }
                // Only the lane at -0.25 takes part in the step check. `previous` holds one
                // height, and mixing the lanes would compare across the street instead of along
                // it.
                if (lane > 0) continue;
                // NAN marks that there is no earlier sample yet. After that, 0.8 m over 5 m allows
                // a slope of up to 16%.
                if (!std::isnan(previous)) {
                    EXPECT_LT(std::abs(top - previous), 0.8f) << s.name << " at " << along << " m";
                }
                previous = top;
            }
        }
        EXPECT_EQ(holes, 0) << s.name;
    }
}

TEST_F(ShippedCity, theGrassMeetsTheOuterKerbOfThePerimeterRoads) {
    // Walking out from the middle of each perimeter road: asphalt, then grass, never a hole.
    struct Walk {
        Vector3 from, step;
    };
    for (Walk w : {Walk{{-750, 0, 100}, {-1, 0, 0}}, Walk{{750, 0, 100}, {1, 0, 0}},
                   Walk{{100, 0, -750}, {0, 0, -1}}, Walk{{100, 0, 750}, {0, 0, 1}}}) {
        // Walks outwards in half metres up to the layout's margin. The points are at height 0, so
        // each ray covers heights from 3 down to -47.
        for (float d = 0; d < data_->layout.margin; d += 0.5f) {
            float top = 0;
            EXPECT_NE(GroundUnder(w.from + w.step * d, top), nullptr)
                << d << " m out from " << w.from.x << ", " << w.from.z;
        }
    }
}

TEST_F(ShippedCity, thereIsNoSlotBetweenAnyStreetAndTheBlocksBesideIt) {
    // Across every kerb of every block, in quarter metres, from the street into the block.
    CityBlocks blocks(data_->layout);
    int holes = 0;
    for (const CityBlock& b : blocks.blocks()) {
        struct Edge {
            engine::Vector2 a, b, inward;
        };
        // Here `b` is the block, not the member of Edge with the same name. `inward` points into
        // the block, so negative distances below lie on the street side of the kerb.
        const Edge edges[] = {{{b.min.x, b.min.y}, {b.max.x, b.min.y}, {0, 1}},
                              {{b.min.x, b.max.y}, {b.max.x, b.max.y}, {0, -1}},
                              {{b.min.x, b.min.y}, {b.min.x, b.max.y}, {1, 0}},
                              {{b.max.x, b.min.y}, {b.max.x, b.max.y}, {-1, 0}}};
        for (const Edge& e : edges) {
            for (float f : {0.2f, 0.5f, 0.8f}) {
                engine::Vector2 kerb = e.a + (e.b - e.a) * f;
                // From -4 to 4 in quarters makes 33 samples per crossing. A quarter is exact in
                // binary, so the steps do not drift and the last one lands on 4.
                for (float d = -4.0f; d <= 4.0f; d += 0.25f) {
                    engine::Vector2 p = kerb + e.inward * d;
                    float top = 0;
                    if (!GroundUnder({p.x, 40, p.y}, top)) ++holes;
                }
            }
        }
    }
    // Holes are summed over the whole city and reported once, because a single missing strip would
    // otherwise fail at a great many points.
    EXPECT_EQ(holes, 0);
}

TEST_F(ShippedCity, everyWaypointLiesOnAsphalt) {
    // Takes waypoints 0, 7, 14 and so on: a sample spread over the whole list at a seventh of the
    // rays.
    for (size_t i = 0; i < city_->waypoints.size(); i += 7) {
        float top = 0;
        engine::Collider* ground = GroundUnder(city_->waypoints[i].position, top);
        ASSERT_NE(ground, nullptr) << "waypoint " << i;
        EXPECT_EQ(ground->gameObject().tag, "Asfalto") << "waypoint " << i;
        EXPECT_NEAR(top, city_->waypoints[i].position.y, 0.3f) << "waypoint " << i;
    }
}

TEST_F(ShippedCity, everyBlockIsAZoneWhoseNeighboursLieWithinTheRadiusBothWays) {
    ASSERT_EQ(city_->zones.size(), 144u);
    for (size_t i = 0; i < city_->zones.size(); ++i) {
        const CityZone& z = city_->zones[i];
        EXPECT_FALSE(z.vizinhas.empty());
        std::set<int> seen;
        for (int j : z.vizinhas) {
            ASSERT_NE(j, static_cast<int>(i));
            // insert reports false when the index is already in the set, which catches a neighbour
            // listed twice.
            EXPECT_TRUE(seen.insert(j).second);
            EXPECT_LE(
                Vector3::Distance(z.root->position(), city_->zones[static_cast<size_t>(j)].root->position()),
                350.0f);
            // The relation must hold in both directions: if zone 3 lists zone 15, then zone 15
            // must list zone 3. The indexes point straight into zones, so they depend on its
            // order.
            const auto& back = city_->zones[static_cast<size_t>(j)].vizinhas;
            EXPECT_NE(std::find(back.begin(), back.end(), static_cast<int>(i)), back.end());
        }
    }
}

TEST_F(ShippedCity, houseGradesAreHiddenInteriorsWithTheirSpotsAndIdsInOrder) {
    ASSERT_EQ(city_->houses.size(), 3u);
    for (size_t i = 0; i < city_->houses.size(); ++i) {
        const CityHouseGrade& g = city_->houses[i];
        EXPECT_EQ(g.id, static_cast<int>(i));
        ASSERT_TRUE(g.casa);
        EXPECT_FALSE(g.casa->activeSelf());
        // Each spot must be set and lie below the interior's own object, so that showing or hiding
        // that object takes its spots along.
        for (const auto& spot :
             {g.pivotCasa, g.bed, g.exit, g.renovation, g.wardrobe, g.wardrobePivot, g.wardrobeCamera})
            EXPECT_TRUE(spot && spot->IsChildOf(g.casa->transform()));
        if (i > 0) {
            EXPECT_GT(g.valor, city_->houses[i - 1].valor);
        }
    }
    // The rider put at a grade's pivot stands on that grade's floor once it is shown.
    city_->houses[0].casa->SetActive(true);
    world_->Frame(0.02f);
    float top = 0;
    engine::Collider* floor = GroundUnder(city_->houses[0].pivotCasa->position(), top);
    ASSERT_NE(floor, nullptr);
    // A hit alone is not enough, since the ray could have passed through to the city's ground; the
    // surface must belong to this grade.
    EXPECT_TRUE(floor->transform().IsChildOf(city_->houses[0].casa->transform()));
    city_->houses[0].casa->SetActive(false);
}

TEST_F(ShippedCity, everythingHangsUnderOneRootSoTheWorldCanBeShiftedAsOne) {
    EXPECT_EQ(world_->scene().rootObjects().size(), 1u);
    ASSERT_TRUE(city_->worldEdge);
    EXPECT_EQ(city_->worldEdge->tag, "FimDoMundo");
    // A rider falling under the lowest street ends in the edge volume.
    auto hits = engine::Physics::OverlapSphere(*world_, {0, -data_->points.worldEdgeDepth - 5, 0}, 1.0f,
                                               engine::Physics::kAllLayers, true);
    bool edge = false;
    for (auto* c : hits) edge = edge || &c->gameObject() == city_->worldEdge.get();
    EXPECT_TRUE(edge);
}

}  // namespace
}  // namespace quirandel::content
