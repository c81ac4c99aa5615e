/*
 * Checks how the world is kept cheap and precise around the rider, and what happens at its edge.
 * Zone tests set up blocks in a row, run frames and read which renderers are enabled. Floating
 * origin tests move a camera or motorcycle past the threshold and check that the roots, physics
 * bodies and GPS guidance carry on as if nothing had moved. World edge tests let a motorcycle or a
 * walker fall into a trigger below the map and check where each is put back. Time passes only
 * through world.Frame with steps of 0.02 s, so the expected moments are counted in frames.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "bike/BikeController.h"
#include "content/city/CityBuilder.h"
#include "content/world/InstallWorld.h"
#include "content/world/InstallZones.h"
#include "engine/loop/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Ref.h"
#include "game/Ignore.h"
#include "game/Interface.h"
#include "world/Colisor_FimdoMundo.h"
#include "world/FloatingOrigin.h"
#include "world/GPS.h"
#include "world/OtimizacaoZonas.h"
#include "world/Zona.h"

using namespace engine;

namespace {

// Blocks along x, each a root with two renderers (one of them on an inactive child) and a collider.
class ZoneCullingTest : public ::testing::Test {
protected:
    // Creates one block per x in the given order, so index i in the list, in blocks and in ZoneOf
    // means the same block. The rider starts without a set position, and tests place it before
    // running frames.
    void Build(const std::vector<float>& xs) {
        world.BuildScene("zones", [&](Scene& s) {
            rider = &s.CreateObject("Rider")->transform();
            culling = s.CreateObject("OtimizacaoZonas")->AddComponent<OtimizacaoZonas>();
            culling->_player = Ref<Transform>(rider);
            for (float x : xs) {
                Object* block = s.CreateObject("Quadra");
                block->transform().SetPosition({x, 0, 0});
                s.CreateObject("predio", &block->transform())->AddComponent<MeshRenderer>();
                Object* hidden = s.CreateObject("placa", &block->transform());
                hidden->AddComponent<MeshRenderer>();
                // The inactive child shows whether the set-up and the culling also reach renderers
                // that a search of active objects alone would pass over.
                hidden->SetActive(false);
                block->AddComponent<BoxCollider>(Vector3{10, 10, 10}, Vector3{0, 5, 0});
                culling->_gameObjects.emplace_back(block);
                blocks.push_back(block);
            }
            // The zones have to exist before their renderers and neighbours can be filled in, so
            // the script step comes first.
            culling->AdicionarScriptZona();
            culling->AdicionarFilhos();
            culling->AdicionarVizinhos();
        });
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame: 1.96 s is 98 frames even if the float product
        // falls just short of 98 and would otherwise be cut to 97.
        for (int i = 0; i < static_cast<int>(seconds * 50.0f + 0.5f); ++i) world.Frame(0.02f);
    }
    // Whether each block's renderers draw (both of a block agree).
    std::vector<bool> Drawn() {
        std::vector<bool> out;
        for (Object* b : blocks) {
            // The argument true includes inactive objects; without it the hidden sign would be
            // left out and the count would be 1 instead of 2.
            auto rs = b->GetComponentsInChildren<MeshRenderer>(true);
            EXPECT_EQ(rs.size(), 2u);
            EXPECT_EQ(rs[0]->enabled(), rs[1]->enabled());
            out.push_back(rs[0]->enabled());
        }
        return out;
    }
    Zona* ZoneOf(int i) { return blocks[static_cast<size_t>(i)]->GetComponent<Zona>(); }

    World world;
    Transform* rider = nullptr;
    OtimizacaoZonas* culling = nullptr;
    std::vector<Object*> blocks;
};

TEST_F(ZoneCullingTest, theSetUpMakesZonesWithEveryRendererAndTheNeighboursWithinTheRadiusPlusFifty) {
    // Seen from block 0, the others are 350, 351, 200 and 1000 away, which puts the limit between
    // 350 and 351. Block 4 is 649 from its nearest block, so it has no neighbours.
    Build({0, 350, 351, -200, 1000});
    ASSERT_EQ(culling->_zonas.size(), 5u);
    EXPECT_EQ(ZoneOf(0)->objetosFilhos.size(), 2u) << "the inactive child's renderer too";
    auto names = [&](int i) {
        std::vector<Zona*> out;
        for (const auto& z : ZoneOf(i)->vizinhas) out.push_back(z.get());
        return out;
    };
    EXPECT_EQ(names(0), (std::vector<Zona*>{ZoneOf(1), ZoneOf(3)}))
        << "350 is in, 351 is out, in scene order";
    EXPECT_EQ(names(4), std::vector<Zona*>{});
    culling->AdicionarScriptZona();  // again: no zone is added twice
    EXPECT_EQ(culling->_zonas.size(), 5u);
}

TEST_F(ZoneCullingTest, cullingStartsThreeSecondsInAndDrawsOnlyTheNearestZoneAndItsNeighboursEachSecond) {
    Build({0, 300, 700, 1100});
    // The distances to the four blocks are 690, 390, 10 and 410, so block 2 is nearest. Its
    // nearest blocks are 400 away on both sides, beyond the neighbour limit, so it will be drawn
    // alone.
    rider->SetPosition({690, 0, 0});
    // The runs add up to 98 frames (1.96 s), 102 (2.04 s), 147 (2.94 s) and 152 (3.04 s), stepping
    // just over the first check at two seconds and the first culling at three.
    Run(1.96f);
    EXPECT_EQ(culling->zonaAtual.get(), nullptr) << "no check before two seconds";
    Run(0.08f);
    EXPECT_EQ(culling->zonaAtual.get(), ZoneOf(2)) << "the first check picks the nearest zone";
    EXPECT_EQ(Drawn(), (std::vector<bool>{true, true, true, true})) << "but culls nothing yet";
    Run(0.9f);
    EXPECT_EQ(Drawn(), (std::vector<bool>{true, true, true, true}));
    Run(0.1f);
    EXPECT_EQ(Drawn(), (std::vector<bool>{false, false, true, false}));
    EXPECT_TRUE(ZoneOf(2)->ativo);
    // Block 1 is now 20 away. Block 0 is 300 from it and counts as a neighbour, while block 2 is
    // 400 from it and does not, so the drawn pair becomes 0 and 1.
    rider->SetPosition({320, 0, 0});
    // This half second ends at 3.54 s, between two checks, so the old picture must still stand;
    // the next half ends at 4.04 s, after the check.
    Run(0.5f);
    EXPECT_EQ(Drawn(), (std::vector<bool>{false, false, true, false})) << "only once a second";
    Run(0.5f);
    EXPECT_EQ(culling->zonaAtual.get(), ZoneOf(1));
    EXPECT_EQ(Drawn(), (std::vector<bool>{true, true, false, false}));
}

TEST_F(ZoneCullingTest, anUndrawnZoneStillCollides) {
    Build({0, 1000});
    rider->SetPosition({0, 0, 0});
    Run(3.02f);
    ASSERT_EQ(Drawn(), (std::vector<bool>{true, false}));
    RaycastHit hit;
    // The box is 10 high around y = 5, so its top is at 10 and the ray from 20 meets it after 10
    // of its 50 units. Culling may switch off renderers only: with the object or its collider off,
    // the ray would find nothing.
    EXPECT_TRUE(Physics::Raycast(world, {1000, 20, 0}, {0, -1, 0}, hit, 50.0f));
    EXPECT_TRUE(blocks[1]->activeSelf());
}

TEST_F(ZoneCullingTest, atEqualDistanceTheCurrentZoneOrElseTheEarlierOneStaysCurrent) {
    Build({-100, 100, 300});
    rider->SetPosition({0, 0, 0});
    // The check is called directly, without frames, so the result depends on distance alone and
    // not on the timers.
    culling->IniciarVerificação();
    EXPECT_EQ(culling->zonaAtual.get(), ZoneOf(0)) << "the earlier of two at equal distance";
    rider->SetPosition({200, 0, 0});  // now 1 and 2 are equally near; 0 is farther
    culling->ChecarDistancia();
    EXPECT_EQ(culling->zonaAtual.get(), ZoneOf(1));
    // The tie stays as it was, 100 to blocks 1 and 2, and only the current zone changes. Picking
    // the earlier one regardless would jump back to 1.
    culling->zonaAtual = Ref<Zona>(ZoneOf(2));
    culling->ChecarDistancia();
    EXPECT_EQ(culling->zonaAtual.get(), ZoneOf(2)) << "the current one is kept at a tie";
}

TEST(ZoneSetUp, renderersWithAColliderGetAKinematicBodyAndBodiesLoseTheirGravity) {
    World world;
    OtimizacaoZonas* culling = nullptr;
    Object *solid = nullptr, *falling = nullptr, *plain = nullptr;
    // Three children cover the cases: a renderer with a collider gains a kinematic body, one that
    // already has a body keeps it non-kinematic but without gravity, and a renderer alone gets no
    // body.
    world.BuildScene("zones", [&](Scene& s) {
        Object* block = s.CreateObject("Quadra");
        solid = s.CreateObject("muro", &block->transform());
        solid->AddComponent<MeshRenderer>();
        solid->AddComponent<BoxCollider>();
        falling = s.CreateObject("caixa", &block->transform());
        falling->AddComponent<MeshRenderer>();
        falling->AddComponent<BoxCollider>();
        falling->AddComponent<Rigidbody>();
        plain = s.CreateObject("arvore", &block->transform());
        plain->AddComponent<MeshRenderer>();
        culling = s.CreateObject("OtimizacaoZonas")->AddComponent<OtimizacaoZonas>();
        culling->_gameObjects.emplace_back(block);
        culling->AdicionarScriptZona();
        culling->AdicionarFilhos();
        culling->AdicionarRigidBody();
    });
    ASSERT_NE(solid->GetComponent<Rigidbody>(), nullptr);
    EXPECT_TRUE(solid->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(falling->GetComponent<Rigidbody>()->useGravity());
    EXPECT_FALSE(falling->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_EQ(plain->GetComponent<Rigidbody>(), nullptr);
}

// A scene of roots around a camera that carries the floating origin.
class FloatingOriginTest : public ::testing::Test {
protected:
    // The roots differ in what a shift could miss: the map has a child, one root is inactive, one
    // carries Ignore and two have bodies. Gravity is off on the bodies so that they stay put and
    // positions can be compared exactly.
    FloatingOriginTest() {
        world.BuildScene("origin", [&](Scene& s) {
            camera = s.CreateObject("Camera");
            origin = camera->AddComponent<FloatingOrigin>();
            map = s.CreateObject("Mapa");
            map->transform().SetPosition({10, 0, 20});
            child = s.CreateObject("Casa", &map->transform());
            child->transform().SetLocalPosition({5, 1, 5});
            hidden = s.CreateObject("MotoNaGaragem");
            hidden->transform().SetPosition({-30, 0, 40});
            hidden->SetActive(false);
            fixed = s.CreateObject("Interface");
            fixed->transform().SetPosition({1, 2, 3});
            fixed->AddComponent<Ignore>();
            near = s.CreateObject("Perto");
            // A shift by (-120, 0, -90) brings this body to (10, 0, 0) and the far one to (1080,
            // 0, 0), one on each side of the physics distance.
            near->transform().SetPosition({130, 0, 90});
            nearBody = near->AddComponent<Rigidbody>();
            nearBody->SetUseGravity(false);
            far = s.CreateObject("Longe");
            far->transform().SetPosition({1200, 0, 90});
            farBody = far->AddComponent<Rigidbody>();
            farBody->SetUseGravity(false);
        });
    }
    World world;
    Object *camera = nullptr, *map = nullptr, *child = nullptr, *hidden = nullptr, *fixed = nullptr;
    Object *near = nullptr, *far = nullptr;
    Rigidbody *nearBody = nullptr, *farBody = nullptr;
    FloatingOrigin* origin = nullptr;
};

TEST_F(FloatingOriginTest, aCameraPastTheThresholdShiftsEveryRootButTheIgnoredOnesInactiveOnesIncluded) {
    struct Case {
        const char* name;
        Vector3 camera;
        Vector3 shift;
    };
    // Only x and z count towards the distance. (99, 50, 0) is about 111 long with its height but
    // 99 on the ground, (60, 0, 80) is exactly 100, and (120, 0, 90) is 150 and shifts.
    const Case cases[] = {
        {"height is ignored: (99, 50, 0) stays", {99, 50, 0}, {}},
        {"exactly at the threshold stays", {60, 0, 80}, {}},
        {"(120, 0, 90) moves every root by (-120, 0, -90)", {120, 0, 90}, {-120, 0, -90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one world, so positions are read again before each step instead of being
        // compared with those of the set-up.
        const Vector3 mapAt = map->transform().position(), hiddenAt = hidden->transform().position(),
                      nearAt = near->transform().position();
        camera->transform().SetPosition(c.camera);
        world.Frame(0.02f);
        EXPECT_EQ(camera->transform().position(), c.camera + c.shift);
        EXPECT_EQ(map->transform().position(), mapAt + c.shift);
        EXPECT_EQ(child->transform().localPosition(), (Vector3{5, 1, 5})) << "children move with their root";
        EXPECT_EQ(hidden->transform().position(), hiddenAt + c.shift);
        EXPECT_EQ(near->transform().position(), nearAt + c.shift);
        EXPECT_EQ(fixed->transform().position(), (Vector3{1, 2, 3}));
    }
    EXPECT_EQ(origin->lastShift, (Vector3{-120, 0, -90}));
    // Counting one shift for the three cases shows that the first two did not trigger a shift of
    // zero.
    EXPECT_EQ(origin->shifts, 1);
}

TEST_F(FloatingOriginTest, bodiesFarOutAreKeptAwakeAndTheOthersGetTheDefaultSleepThreshold) {
    camera->transform().SetPosition({120, 0, 90});
    world.Frame(0.02f);
    EXPECT_FLOAT_EQ(nearBody->sleepThreshold(), 0.14f);
    // The largest float as threshold means that the body's motion always counts as too great or
    // equal to sleep on by energy alone, yet the test only fixes the value that is set.
    EXPECT_EQ(farBody->sleepThreshold(), std::numeric_limits<float>::max()) << "1080 m out";
    origin->physicsThreshold = 0.0f;  // switched off: thresholds are left alone
    nearBody->SetSleepThreshold(0.5f);
    // The first shift put the camera back at the origin, so it has to leave again to cause a
    // second one; the 0.5 set by hand must outlast it.
    camera->transform().SetPosition({120, 0, 90});
    world.Frame(0.02f);
    EXPECT_FLOAT_EQ(nearBody->sleepThreshold(), 0.5f);
}

// Moves the camera in its per-frame step, as a camera rig does.
class Mover : public Component {
public:
    Vector3 to;
    // Writes the position every frame, so a shift made before this step would be overwritten and
    // the camera would end the frame at 500.
    void Update() override { transform().SetPosition(to); }
};

TEST_F(FloatingOriginTest, theShiftComesAfterEveryOtherPerFrameStep) {
    auto* rig = camera->AddComponent<Mover>();
    rig->to = {500, 0, 0};
    world.Frame(0.02f);
    EXPECT_EQ(camera->transform().position(), (Vector3{0, 0, 0}))
        << "moved and shifted back in the same frame";
}

// A box sliding on a static floor and a box resting on a kinematic platform; the same run with and
// without a shift of 150 m, compared relative to the shifted world.
struct SlideRun {
    // The first velocity is read right after the frame of the shift, the other values 30 frames
    // later. Positions have the shift added back so that both runs can be compared directly.
    Vector3 velocityAfterShift, sliderAt, sliderVelocity, restingAt, restingVelocity;
};

SlideRun Slide(bool shift) {
    World world;
    Rigidbody *slider = nullptr, *resting = nullptr;
    FloatingOrigin* origin = nullptr;
    world.BuildScene("physics", [&](Scene& s) {
        Object* ground = s.CreateObject("Chao");
        // The floor is 1 thick around y = -0.5, so its top is at 0 and the slider's centre rests
        // at 0.5. The platform's top is at 5 + 0.1 = 5.1, which puts the box on it at 5.6.
        ground->AddComponent<BoxCollider>(Vector3{400, 1, 400}, Vector3{0, -0.5f, 0});
        Object* platform = s.CreateObject("Plataforma");
        platform->transform().SetPosition({40, 5, 0});
        platform->AddComponent<BoxCollider>(Vector3{4, 0.2f, 4});
        platform->AddComponent<Rigidbody>()->SetKinematic(true);
        Object* a = s.CreateObject("Deslizando");
        a->transform().SetPosition({0, 0.5f, 0});
        a->AddComponent<BoxCollider>();
        slider = a->AddComponent<Rigidbody>();
        Object* b = s.CreateObject("Parada");
        b->transform().SetPosition({40, 5.6f, 0});
        b->AddComponent<BoxCollider>();
        resting = b->AddComponent<Rigidbody>();
        origin = s.CreateObject("Camera")->AddComponent<FloatingOrigin>();
    });
    for (int i = 0; i < 50; ++i) world.Frame(0.02f);  // settle
    slider->SetVelocity({0, 0, 6});
    world.Frame(0.02f);
    // Only the camera is moved here; the shift itself happens inside the next frame. Both runs
    // execute the same number of frames, so they stay comparable step by step.
    if (shift) origin->transform().SetPosition({0, 0, 150});
    world.Frame(0.02f);
    SlideRun run;
    run.velocityAfterShift = slider->velocity();
    for (int i = 0; i < 30; ++i) world.Frame(0.02f);
    // A shift by -150 along z leaves objects 150 short of their place in the plain run, so that
    // much is added back.
    const Vector3 back = shift ? Vector3{0, 0, 150} : Vector3{};
    run.sliderAt = slider->transform().position() + back;
    run.sliderVelocity = slider->velocity();
    run.restingAt = resting->transform().position() + back;
    run.restingVelocity = resting->velocity();
    return run;
}

TEST(FloatingOriginPhysics, bodiesMoveWithTheShiftKeepingTheirVelocityAndTheirGround) {
    const SlideRun plain = Slide(false), shifted = Slide(true);
    EXPECT_NEAR(Vector3::Distance(shifted.velocityAfterShift, plain.velocityAfterShift), 0.0f, 1e-3f)
        << "no velocity from the move";
    // A box sliding on its edges chatters; after that the two runs part by float rounding only.
    ASSERT_GT(plain.sliderVelocity.z, 1.0f) << "still sliding at the end";
    // The slider gets wider tolerances than the resting box because its contacts with the floor
    // chatter, and small differences grow from there.
    EXPECT_NEAR(Vector3::Distance(shifted.sliderAt, plain.sliderAt), 0.0f, 0.05f);
    EXPECT_NEAR(shifted.sliderAt.y, 0.5f, 0.02f) << "still on the moved floor";
    EXPECT_NEAR(shifted.sliderVelocity.z, plain.sliderVelocity.z, 0.3f);
    EXPECT_NEAR(Vector3::Distance(shifted.restingAt, plain.restingAt), 0.0f, 0.01f)
        << "still on its moved platform";
    // A body that took the platform's jump as motion would see 150 m in one 0.02 s step, or 7500
    // m/s, and throw the box off.
    EXPECT_LT(shifted.restingVelocity.magnitude(), 0.05f) << "not flung by its platform's move";
}

// A street graph under the map root, the GPS installed on it and the origin on the motorcycle,
// which rides from the start of the street past the threshold while the GPS guides it.
struct GuidedRide {
    // Routes are lists of waypoint indices, which do not depend on where the map stands, so a
    // shifted and an unshifted ride can be compared for equality.
    std::vector<int> routeBefore, routeAfter;
    Vector3 destination;  // the GPS's destination marker (graph coordinates)
    int shifts = 0;
    float mapX = 0;
};

// Takes the same ride with the given shift threshold, so the two calls differ only in whether the
// map moves.
GuidedRide RideAlongTheStreet(float threshold) {
    World world;
    GPS* gps = nullptr;
    Transform *moto = nullptr, *hospital = nullptr, *map = nullptr;
    quirandel::content::ZoneObjects zones;
    world.BuildScene("gps", [&](Scene& s) {
        auto* ui = s.CreateObject("Interface")->AddComponent<Interface>();
        quirandel::content::CityObjects city;
        map = &s.CreateObject("Mapa")->transform();
        city.root = Ref<Transform>(map);
        // Eleven waypoints stand 20 m apart from x = 0 to 200, linked both ways, and the two ends
        // have one neighbour each.
        for (int i = 0; i <= 10; ++i) {
            quirandel::content::Point p;
            p.position = {20.0f * static_cast<float>(i), 0.0f, 0.0f};
            if (i > 0) p.neighbours.push_back(i - 1);
            if (i < 10) p.neighbours.push_back(i + 1);
            city.waypoints.push_back(p);
        }
        hospital = &s.CreateObject("Hospital", map)->transform();
        // At x = 199 the hospital is nearest to waypoint 10, and the motorcycle at x = 1 is
        // nearest to waypoint 0, so the first route has all 11 waypoints.
        hospital->SetLocalPosition({199, 0, 1});
        moto = &s.CreateObject("Moto")->transform();
        moto->SetPosition({1, 0, 0});
        moto->SetRotation(Quaternion::Euler(0, 90, 0));
        ui->componentes.moto = Ref<Transform>(moto);
        gps = quirandel::content::InstallWorld(s, *ui, city).gps;
        zones = quirandel::content::InstallZones(s, *ui, city);
    });
    EXPECT_NE(zones.origin, nullptr);
    zones.origin->threshold = threshold;
    world.Frame(0.02f);
    gps->LigarGPS(*hospital);
    GuidedRide ride;
    ride.routeBefore = gps->RouteIndices();
    for (int i = 0; i < 150; ++i) {  // 3 s at 40 m/s along +x
        // The step is added to the current position: writing an absolute one would undo a shift
        // made in the frame before.
        moto->SetPosition(moto->position() + Vector3{0.8f, 0, 0});
        world.Frame(0.02f);
    }
    ride.routeAfter = gps->RouteIndices();
    ride.destination = gps->destinoT->position();
    ride.shifts = zones.origin->shifts;
    ride.mapX = map->position().x;
    return ride;
}

TEST(FloatingOriginGps, aRouteSurvivesShiftsOfTheWholeMap) {
    const GuidedRide still = RideAlongTheStreet(1e9f), shifted = RideAlongTheStreet(100.0f);
    EXPECT_EQ(still.shifts, 0);
    EXPECT_EQ(shifted.shifts, 1) << "121 m out, then 120 m along from the new origin: one shift";
    // The motorcycle first passes 100 m at about 1 + 124 × 0.8 = 100.2, and the map moves back by
    // that much. The remaining 26 frames cover only about 21 m, too little for a second shift.
    EXPECT_LT(shifted.mapX, -100.0f);
    ASSERT_EQ(shifted.routeBefore.size(), 11u);
    ASSERT_LT(still.routeAfter.size(), 11u) << "the ride has passed waypoints";
    EXPECT_FALSE(still.routeAfter.empty());
    EXPECT_EQ(shifted.routeAfter, still.routeAfter) << "the same guidance as in an unshifted world";
    EXPECT_EQ(shifted.destination, still.destination) << "the destination stays in graph coordinates";
}

// The world's edge below a small playable area: the house, the motorcycle point and the trigger.
class WorldEdgeTest : public ::testing::Test {
protected:
    // The trigger is 20 high around y = -40, so its top lies at -30, and it reaches 500 to each
    // side, under the motorcycle at x = 300. House and motorcycle point differ in place, so a test
    // can tell which of them was used.
    WorldEdgeTest() {
        world.BuildScene("edge", [&](Scene& s) {
            ui = s.CreateObject("Interface")->AddComponent<Interface>();
            Transform* house = &s.CreateObject("Casa")->transform();
            house->SetPosition({10, 0, 10});
            ui->targetGPS.casas.emplace_back(house);
            Transform* point = &s.CreateObject("pontoDaMoto")->transform();
            point->SetPositionAndRotation({-5, 0.5f, 3}, Quaternion::Euler(0, 90, 0));
            ui->componentes.pontoDaMoto = Ref<Transform>(point);
            Object* edge = s.CreateObject("FimDoMundo");
            edge->tag = "FimDoMundo";
            edge->transform().SetPosition({0, -40, 0});
            edge->AddComponent<BoxCollider>(Vector3{1000, 20, 1000})->SetTrigger(true);
            edge->AddComponent<Colisor_FimdoMundo>();
            Object* m = s.CreateObject("Moto");
            m->tag = "Moto";
            m->transform().SetPosition({300, -10, 0});
            m->AddComponent<BoxCollider>(Vector3{0.4f, 1, 2});
            motoBody = m->AddComponent<Rigidbody>();
            bike = m->AddComponent<BikeController>();
            moto = m;
        });
        world.Frame(0.02f);
    }
    // Lets it fall until something puts it back (or two seconds pass).
    void Fall() {
        // The first loop waits for a drop to -20, the second for a return above -1, which the
        // motorcycle point at y = 0.5 gives. Both stop after 100 frames, so a motorcycle that
        // never comes back fails the checks instead of hanging the test.
        for (int i = 0; i < 100 && moto->transform().position().y > -20.0f; ++i) world.Frame(0.02f);
        for (int i = 0; i < 100 && moto->transform().position().y < -1.0f; ++i) world.Frame(0.02f);
    }
    // The rider is a child of the motorcycle and has no collider, so only the motorcycle can touch
    // the trigger, and a rider left attached would be carried along with it.
    Object* Rider(Scene& s) {
        Object* r = s.CreateObject("Piloto", &moto->transform());
        r->tag = "Player";
        ui->componentes.player = Ref<Transform>(&r->transform());
        return r;
    }
    World world;
    Interface* ui = nullptr;
    Object* moto = nullptr;
    Rigidbody* motoBody = nullptr;
    BikeController* bike = nullptr;
};

TEST_F(WorldEdgeTest, aRiderlessMotorcycleFallingOffTheWorldIsPutBackAtTheMotorcyclePointAtRest) {
    Fall();
    EXPECT_NEAR(Vector3::Distance(moto->transform().position(), {-5, 0.5f, 3}), 0.0f, 0.05f);
    EXPECT_NEAR(moto->transform().eulerAngles().y, 90.0f, 0.5f);
    EXPECT_LT(motoBody->velocity().magnitude(), 0.5f) << "no falling velocity kept";
}

TEST_F(WorldEdgeTest, aSeatedRiderIsTakenOffAndPutBackAtTheHouseAndTheMotorcycleAtItsPoint) {
    bike->naMoto = true;
    Object* rider = Rider(world.scene());
    Fall();
    EXPECT_FALSE(bike->naMoto);
    EXPECT_EQ(rider->transform().parent(), nullptr) << "not carried off with the motorcycle";
    // The rider has no body that could move it after being put back, so its position is compared
    // exactly, unlike the motorcycle's.
    EXPECT_EQ(rider->transform().position(), (Vector3{10, 0, 10}));
    EXPECT_NEAR(Vector3::Distance(moto->transform().position(), {-5, 0.5f, 3}), 0.0f, 0.05f);
}

TEST_F(WorldEdgeTest, withoutAWalkingRiderTheSeatedRiderGoesBackWithHisMotorcycle) {
    bike->naMoto = true;
    // Rider() is not called, so the interface has no player to take off and naMoto must stay true.
    Fall();
    EXPECT_TRUE(bike->naMoto);
    EXPECT_NEAR(Vector3::Distance(moto->transform().position(), {-5, 0.5f, 3}), 0.0f, 0.05f);
}

TEST_F(WorldEdgeTest, aRiderOnFootFallingOffTheWorldIsPutBackAtTheFirstHouse) {
    Object* walker = world.scene().CreateObject("Piloto");
    walker->tag = "Player";
    // The walker is a root with its own body and collider, 500 m along x from the falling
    // motorcycle, so it meets the trigger by itself.
    walker->transform().SetPosition({-200, -10, 0});
    walker->AddComponent<BoxCollider>(Vector3{0.5f, 1.8f, 0.5f});
    auto* body = walker->AddComponent<Rigidbody>();
    ui->componentes.player = Ref<Transform>(&walker->transform());
    // The house stands at y = 0, so the loop ends as soon as the walker is put there, or after 150
    // frames, which is 3 s.
    for (int i = 0; i < 150 && walker->transform().position().y < 0.0f; ++i) world.Frame(0.02f);
    EXPECT_NEAR(Vector3::Distance(walker->transform().position(), {10, 0, 10}), 0.0f, 0.05f);
    EXPECT_LT(body->velocity().magnitude(), 0.5f);
}

}  // namespace
