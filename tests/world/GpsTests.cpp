#include <gtest/gtest.h>

#include <vector>

#include "engine/loop/World.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Ref.h"
#include "game/Interface.h"
#include "world/GPS.h"
#include "world/RouteDrawer.h"

using namespace engine;

namespace {

// A street of eleven waypoints 20 units apart along +x (both ways); waypoint 11 off to the side,
// which leads onto the street but that nothing leads to; waypoint 12 beyond the street's end, a
// dead end that nothing leaves (with neighbours naming no waypoint, which are dropped).
std::vector<Point> Street() {
    std::vector<Point> points;
    for (int i = 0; i <= 10; ++i) {
        Point p;
        p.position = {20.0f * static_cast<float>(i), 0.0f, 0.0f};
        if (i > 0) p.neighbours.push_back(i - 1);
        if (i < 10) p.neighbours.push_back(i + 1);
        points.push_back(p);
    }
    // A waypoint's number is its place in the vector, so the order of the pushes matters. Waypoint
    // 11 leads one way onto waypoint 10; waypoint 12 names -1 and 99, both outside the valid
    // numbers 0 to 12.
    points.push_back({0, {10}, {500.0f, 0.0f, 0.0f}, 0});
    points.push_back({0, {-1, 99}, {300.0f, 0.0f, 0.0f}, 0});
    return points;
}

// Both ends are included: Range(7, 10) gives 7, 8, 9, 10.
std::vector<int> Range(int from, int to) {
    std::vector<int> out;
    for (int i = from; i <= to; ++i) out.push_back(i);
    return out;
}

class GpsTest : public ::testing::Test {
protected:
    // gpsAt moves the GPS object away from the origin, and Place and Switch add the same offset,
    // so their callers speak in graph coordinates. The graph and references are set before the
    // closing frame, which starts the components.
    void Build(const std::vector<Point>& graph, Vector3 gpsAt = {}) {
        offset = gpsAt;
        world.BuildScene("gps", [&](Scene& s) {
            ui = s.CreateObject("Interface")->AddComponent<Interface>();
            Object* o = s.CreateObject("GPS");
            o->transform().SetPosition(gpsAt);
            drawer = o->AddComponent<RouteDrawer>();
            gps = o->AddComponent<GPS>();
            gps->points = graph;
            rider = &s.CreateObject("Rider")->transform();
            gps->playerReal = rider;
            gps->playerIcone = &s.CreateObject("IconePlayer")->transform();
            gps->origem = gps->playerIcone;
            gps->destinoT = &s.CreateObject("DestinoGPS")->transform();
            gps->destinoIcon = &s.CreateObject("IconeDestino")->transform();
            gps->motoIcone = &s.CreateObject("IconeMoto")->transform();
            target = &s.CreateObject("Hospital Central")->transform();
        });
        world.Frame(0.0f);
    }
    // Puts the rider at a graph position facing along a yaw (90: +x, 270: -x) and lets the icons follow.
    void Place(Vector3 graph, float yaw) {
        rider->SetPosition(graph + offset);
        rider->SetRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
        world.Frame(0.0f);
    }
    void Switch(Vector3 graphTarget) {
        target->SetPosition(graphTarget + offset);
        gps->LigarGPS(*target);
        // Restarts the wait for the 0.1 s check, so the times given to Run count from the switch.
        gps->tempo = 0.0f;
    }
    void Run(float seconds) {
        // The small allowance stops rounding from adding a frame: 0.12 s must give six steps of
        // 0.02 s, with one check among them.
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.02f) world.Frame(0.02f);
    }
    const LineRenderer& RouteLine() const { return *drawer->line; }
    const LineRenderer& RiderLine() const { return *drawer->line2; }

    World world;
    Interface* ui = nullptr;
    GPS* gps = nullptr;
    RouteDrawer* drawer = nullptr;
    Transform* rider = nullptr;
    Transform* target = nullptr;
    Vector3 offset;
};

}  // namespace

TEST_F(GpsTest, switchingOnFindsAndDrawsTheRouteInGraphCoordinates) {
    // The whole world is shifted: every position the GPS works with is relative to its object.
    Build(Street(), {1000.0f, 0.0f, -300.0f});
    Place({1, 0, 0}, 90);
    Switch({199, 0, 2});
    EXPECT_TRUE(gps->gpsAtivado);
    // x = 1 is nearest to waypoint 0 and x = 199 to waypoint 10 at x = 200. The line ends on that
    // waypoint, while destinoT keeps the exact target, less the GPS object's position.
    EXPECT_EQ(gps->RouteIndices(), Range(0, 10));
    ASSERT_EQ(RouteLine().positionCount(), 11);
    EXPECT_EQ(RouteLine().GetPosition(10), (Vector3{200, 0, 0}));
    EXPECT_TRUE(RouteLine().enabled());
    EXPECT_TRUE(RiderLine().enabled());
    EXPECT_EQ(gps->destinoT->position(), (Vector3{199, 0, 2}));
    world.Frame(0.02f);
    EXPECT_EQ(gps->playerIcone->position(), (Vector3{1, 0, 0}));
    EXPECT_TRUE(gps->destinoIcon->gameObject().activeSelf());
    EXPECT_EQ(gps->destinoIcon->position(), (Vector3{199, 0, 2}));
    EXPECT_EQ(RiderLine().GetPosition(0), (Vector3{1, 0, 0}));
    EXPECT_EQ(RiderLine().GetPosition(1), (Vector3{0, 0, 0}));
}

TEST_F(GpsTest, theNearestWaypointTieKeepsTheEarlierOne) {
    Build(Street());
    // At x = 30 both waypoints are 10 units away, and z = 5 keeps them level; at 30.5 the
    // distances are 10.5 and 9.5, so waypoint 2 wins.
    EXPECT_EQ(gps->FindNearestPoint({30, 0, 0})->indice, 1);  // between 1 and 2
    EXPECT_EQ(gps->FindNearestPoint({30, 0, 5})->indice, 1);
    EXPECT_EQ(gps->FindNearestPoint({30.5f, 0, 0})->indice, 2);
}

TEST_F(GpsTest, passingTheFirstWaypointDropsIt) {
    Build(Street());
    Place({1, 0, 0}, 90);
    Switch({199, 0, 0});
    // Waypoint 0 is behind; the rider is nearer to waypoint 1 than waypoint 0 is.
    Place({5, 0, 0}, 90);
    // The rider is 15 units from waypoint 1, against 20 between the two waypoints. Waypoint 0 is
    // still the nearest but lies behind, so it is dropped without planning a new route.
    Run(0.12f);
    EXPECT_EQ(gps->RouteIndices(), Range(1, 10));
    EXPECT_EQ(RouteLine().positionCount(), 10);
}

TEST_F(GpsTest, aRiderOffTheRouteGetsANewRouteFromTheWaypointAheadAtTheNextCheck) {
    Build(Street());
    Place({1, 0, 0}, 90);
    Switch({199, 0, 0});
    // Jumped ahead: waypoint 7 lies ahead and is not the route's first.
    Place({135, 0, 0}, 90);
    // Waypoint 7 is 5 units ahead, nearer than waypoint 6 at 15 behind. Four frames make 0.08 s,
    // short of the check; three more reach 0.14 s and pass it once.
    Run(0.08f);
    EXPECT_EQ(gps->RouteIndices(), Range(0, 10)) << "re-planned before 0.1 s";
    Run(0.06f);
    EXPECT_EQ(gps->RouteIndices(), Range(7, 10));
    EXPECT_EQ(RouteLine().positionCount(), 4);
}

TEST_F(GpsTest, aWaypointBehindTheRiderDoesNotStartANewRoute) {
    Build(Street());
    Place({1, 0, 0}, 90);
    Switch({199, 0, 0});
    Place({135, 0, 0}, 270);  // facing back: waypoint 7 is behind
    // Waypoint 0 is not dropped as passed either: the rider is 115 units from waypoint 1, not
    // under 20.
    Run(0.2f);
    EXPECT_EQ(gps->RouteIndices(), Range(0, 10));
}

TEST_F(GpsTest, aRiderStandingOnTheNearestWaypointHasNoDirectionToItAndIsNotReplanned) {
    Build(Street());
    Place({1, 0, 0}, 90);
    Switch({199, 0, 0});
    Place({20, 0, 0}, 90);  // exactly on waypoint 1: it is dropped as passed, not taken as ahead
    Run(0.12f);
    EXPECT_EQ(gps->RouteIndices(), Range(1, 10));
}

TEST_F(GpsTest, arrivalComesOnlyOnceTheRouteIsDownToOneWaypoint) {
    Build(Street());
    Place({1, 0, 0}, 90);
    Switch({199, 0, 2});
    // The target is about 4.5 units away, well within the 20 for arrival, so the length of the
    // route is what holds it back.
    Place({195, 0, 0}, 270);  // at the destination, but the route still has eleven waypoints
    Run(0.3f);
    EXPECT_TRUE(gps->gpsAtivado);
    Place({195, 0, 0}, 90);  // waypoint 10 ahead: the new route is that one waypoint
    Run(0.12f);
    EXPECT_EQ(gps->RouteIndices(), (std::vector<int>{10}));
    EXPECT_FALSE(gps->gpsAtivado);
    EXPECT_FALSE(RouteLine().enabled());
    EXPECT_FALSE(RiderLine().enabled());
    world.Frame(0.02f);
    EXPECT_FALSE(gps->destinoIcon->gameObject().activeSelf());
}

TEST_F(GpsTest, startAndDestinationOnOneWaypointDrawNothingAndEndWithin20Units) {
    Build(Street());
    Place({1, 0, 0}, 90);
    Switch({199, 0, 0});
    // Far first: snapped to waypoint 0 as well, but more than 20 units from the rider. The line of
    // the earlier route goes.
    Switch({-25, 0, 0});
    EXPECT_EQ(gps->RouteIndices(), (std::vector<int>{0}));
    EXPECT_EQ(RouteLine().positionCount(), 0);
    Run(0.1f);
    EXPECT_TRUE(gps->gpsAtivado);
    // x = 9 snaps to waypoint 0 too (9 units against 11) and is 8 from the rider. One 0.02 s frame
    // is enough to arrive, so arrival does not wait for the 0.1 s check.
    Switch({9, 0, 0});
    EXPECT_EQ(gps->RouteIndices(), (std::vector<int>{0}));
    Run(0.02f);
    EXPECT_FALSE(gps->gpsAtivado);
}

TEST_F(GpsTest, anUnreachableDestinationClearsTheOldRouteFromTheMap) {
    Build(Street());
    Place({1, 0, 0}, 90);
    Switch({199, 0, 0});
    ASSERT_EQ(RouteLine().positionCount(), 11);
    Switch({500, 0, 0});  // waypoint 11: nothing leads there
    EXPECT_TRUE(gps->gpsAtivado);
    // The GPS stays on with no route, so code that uses rota must cope with an empty one.
    EXPECT_TRUE(gps->rota.empty());
    EXPECT_EQ(RouteLine().positionCount(), 0);
    Run(0.3f);  // and nothing is drawn or re-planned from an empty route
    EXPECT_TRUE(gps->rota.empty());
}

TEST_F(GpsTest, aNewRouteThatCannotBeFoundFromTheWaypointAheadKeepsTheRouteStillLeadingThere) {
    Build(Street());
    Place({1, 0, 0}, 90);
    Switch({199, 0, 0});
    // Waypoint 12 is the nearest, 5 units ahead, so a new search starts there and fails. Unlike a
    // failed search on switching on, this one leaves the old route and its line in place.
    Place({295, 0, 0}, 90);  // dead end 12 ahead: nothing leads from it to the destination
    Run(0.12f);
    EXPECT_EQ(gps->RouteIndices(), Range(0, 10));
    EXPECT_EQ(RouteLine().positionCount(), 11);
}

TEST_F(GpsTest, switchingOffHidesBothLinesAndOnShowsThemAgain) {
    Build(Street());
    Place({1, 0, 0}, 90);
    Switch({199, 0, 0});
    gps->DesligarGPS();
    EXPECT_FALSE(gps->gpsAtivado);
    EXPECT_FALSE(RouteLine().enabled());
    EXPECT_FALSE(RiderLine().enabled());
    world.Frame(0.02f);
    EXPECT_FALSE(gps->destinoIcon->gameObject().activeSelf());
    // x = 99 snaps to waypoint 5 at x = 100, hence the shorter route below.
    Switch({99, 0, 0});
    EXPECT_TRUE(RouteLine().enabled());
    EXPECT_TRUE(RiderLine().enabled());
    EXPECT_EQ(gps->RouteIndices(), Range(0, 5));
}

TEST_F(GpsTest, placesAreFoundByNameInTheDestinationLists) {
    Build(Street());
    ui->targetGPS.hospitais.push_back(target);
    target->SetPosition({99, 0, 0});
    Place({1, 0, 0}, 90);
    EXPECT_FALSE(gps->LigarGPS("Hospital Nenhum"));
    EXPECT_FALSE(gps->gpsAtivado);
    EXPECT_TRUE(gps->LigarGPS("Hospital Central"));
    EXPECT_TRUE(gps->gpsAtivado);
    EXPECT_EQ(gps->destinoNome, "Hospital Central");
    EXPECT_EQ(gps->RouteIndices(), Range(0, 5));
    // The name "moto" stands for the interface's componentes.moto, not for an entry in the lists;
    // while that is unset the call is refused.
    EXPECT_FALSE(gps->LigarGPS("moto"));  // no motorcycle yet
}

TEST_F(GpsTest, theMotorcycleIconStandsAtTheRiderlessMotorcycle) {
    Build(Street(), {50, 0, 0});
    Object* moto = world.CreateObject("Moto");
    moto->transform().SetPosition({80, 0, 10});
    ui->componentes.moto = &moto->transform();
    world.Frame(0.02f);
    EXPECT_TRUE(gps->motoIcone->gameObject().activeSelf());
    EXPECT_EQ(gps->motoIcone->position(), (Vector3{30, 0, 10}));
    EXPECT_TRUE(gps->LigarGPS("moto"));
    EXPECT_EQ(gps->destinoT->position(), (Vector3{30, 0, 10}));
}

TEST_F(GpsTest, anEmptyGraphGuidesWithoutCrashing) {
    Build({});
    // An empty graph still yields a waypoint that can be read, with no destinations, so the caller
    // gets no null.
    Ponto* p = gps->FindNearestPoint({5, 0, 5});
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->Destinos.empty());
    Place({1, 0, 0}, 90);
    Switch({100, 0, 0});
    EXPECT_TRUE(gps->gpsAtivado);
    Run(0.3f);
    EXPECT_TRUE(gps->gpsAtivado);  // 100 units away: not arrived
}

TEST(RouteDrawerTest, linesRideWithTheDrawerOnTheMapLayerAndAShorterRouteLeavesNoStalePoints) {
    World world;
    RouteDrawer* drawer = nullptr;
    world.BuildScene("d", [&](Scene& s) { drawer = s.CreateObject("GPS")->AddComponent<RouteDrawer>(); });
    world.Frame(0.0f);
    ASSERT_TRUE(drawer->line && drawer->line2);
    for (const LineRenderer* l : {drawer->line.get(), drawer->line2.get()}) {
        EXPECT_EQ(l->gameObject().layer, 16);
        // In the drawer's space, just above its points: the map's shifts carry them along.
        EXPECT_EQ(l->transform().parent(), &drawer->transform());
        EXPECT_FALSE(l->useWorldSpace);
        EXPECT_FLOAT_EQ(l->transform().localPosition().y, RouteDrawer::kAltura);
        EXPECT_FLOAT_EQ(l->widthCurve.Evaluate(0.5f), 2.0f);
        EXPECT_EQ(l->alignment, LineRenderer::Alignment::TransformZ);
        EXPECT_FALSE(l->castShadows);
    }
    EXPECT_EQ(drawer->line2->positionCount(), 2);
    drawer->DesenharRota({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    drawer->DesenharRota({{5, 0, 0}, {6, 0, 0}});
    EXPECT_EQ(drawer->line->positions, (std::vector<Vector3>{{5, 0, 0}, {6, 0, 0}}));
    drawer->DesativarLinhas();
    drawer->LinhaPlayer({1, 2, 3}, {4, 5, 6});
    EXPECT_FALSE(drawer->line->enabled());
    EXPECT_FALSE(drawer->line2->enabled());
    drawer->AtivarLinhas();
    EXPECT_TRUE(drawer->line->enabled());
    EXPECT_TRUE(drawer->line2->enabled());
    EXPECT_EQ(drawer->line2->GetPosition(1), (Vector3{4, 5, 6}));
}
