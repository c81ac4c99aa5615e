#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/DrawListBuilder.h"
#include "content/GameScene.h"
#include "content/city/CityBuilder.h"
#include "engine/loop/World.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Ref.h"
#include "game/Interface.h"
#include "save/CloudVariables.h"
#include "world/DayNightController.h"
#include "world/GPS.h"
#include "world/RouteDrawer.h"

using namespace engine;

namespace {

class WorldInGameSceneTest : public ::testing::Test {
protected:
    WorldInGameSceneTest() {
        world.BuildScene("game", [this](Scene& s) {
            // The save component goes into the scene ahead of the game objects, and the clock test
            // later sets the hour through its Instance.
            s.CreateObject("DATA")->AddComponent<Save::CloudVariables>();
            quirandel::content::BuildGameScene(s, QUIRANDEL_CONTENT_DIR, &errors);
        });
        world.Frame(0.02f);
    }
    World world;
    std::string errors;
};

}  // namespace

TEST_F(WorldInGameSceneTest, theGpsGuidesFromTheRiderToANamedPlaceOverTheCityGraph) {
    ASSERT_EQ(errors, "");
    GPS* gps = GPS::Instance;
    ASSERT_NE(gps, nullptr);
    Interface& ui = *Interface::Instance;
    // The graph moves with the map: the GPS sits at the map root's origin.
    EXPECT_EQ(gps->transform().parent(), ui.componentes.Mapa.get());
    quirandel::content::ContentProblems problems;
    EXPECT_EQ(gps->pontos.size(),
              quirandel::content::LoadCityData(QUIRANDEL_CONTENT_DIR, &problems).waypoints.size());

    ASSERT_FALSE(ui.targetGPS.hospitais.empty());
    const Transform& hospital = *ui.targetGPS.hospitais[0];
    ASSERT_TRUE(gps->LigarGPS(hospital.gameObject().name));
    const std::vector<int> route = gps->RouteIndices();
    ASSERT_GE(route.size(), 2u);
    // In graph coordinates: the floating origin has shifted the map by now.
    const Vector3 graph = gps->transform().position();
    EXPECT_EQ(route.front(), gps->FindNearestPoint(ui.componentes.player->position() - graph)->indice);
    EXPECT_EQ(route.back(), gps->FindNearestPoint(hospital.position() - graph)->indice);
    const RouteDrawer* drawer = gps->gameObject().GetComponent<RouteDrawer>();
    ASSERT_NE(drawer, nullptr);
    EXPECT_EQ(drawer->line->positionCount(), static_cast<int>(route.size()));
    EXPECT_TRUE(drawer->line->enabled());

    // The front end draws the route: seen from above the rider, the lines add strips that go
    // when guidance is switched off.
    quirandel::app::CameraPose above;
    above.position = ui.componentes.moto->position() + Vector3{0, 300, 0};
    above.rotation = Quaternion::Euler(90, 0, 0);
    quirandel::app::DrawList on, off;
    quirandel::app::DrawListBuilder::Build(world, above, 1.0f, on);
    gps->DesligarGPS();
    EXPECT_FALSE(drawer->line->enabled());
    quirandel::app::DrawListBuilder::Build(world, above, 1.0f, off);
    EXPECT_GE(on.triangles.size(), off.triangles.size() + 6 * (route.size() - 1));
}

TEST_F(WorldInGameSceneTest, theClockRunsTheSunAndTheStreetLampsFromTheSavedHour) {
    DayNightController* clock = DayNightController::Instance;
    ASSERT_NE(clock, nullptr);
    ASSERT_TRUE(clock->sunLight);
    Save::DadosGame& game = Save::CloudVariables::Instance->dadosSaves.dadosGame;
    game.HoraAtual = 12.0f;
    world.Frame(0.02f);
    EXPECT_NEAR(clock->sunLight->transform().forward().y, -1.0f, 1e-3f);
    const Object* lamp = nullptr;
    for (Component* c : world.components())
        if (auto* r = dynamic_cast<const MeshRenderer*>(c);
            r && r->sharedMaterial() && r->sharedMaterial()->name == "Luminarias")
            lamp = &r->gameObject();
    ASSERT_NE(lamp, nullptr);
    const auto& lampMaterial = lamp->GetComponent<MeshRenderer>()->sharedMaterial();
    // The pools of light under the lamps go on and off with their glow, all of them.
    auto pools = [this] {
        int lit = 0, all = 0;
        for (Component* c : world.components())
            if (auto* l = dynamic_cast<const Light*>(c);
                l && l->gameObject().name == quirandel::content::kStreetLampLight) {
                ++all;
                lit += l->enabled() ? 1 : 0;
            }
        return std::pair{lit, all};
    };
    EXPECT_FALSE(lampMaterial->emissionEnabled);
    EXPECT_EQ(pools().first, 0);
    clock->SetTime(21.0f);
    world.Frame(0.02f);
    EXPECT_TRUE(lampMaterial->emissionEnabled);
    EXPECT_EQ(clock->timeString, "21 : 0 PM");
    EXPECT_GT(pools().second, 20);
    EXPECT_EQ(pools().first, pools().second);
    clock->SetTime(7.0f);
    world.Frame(0.02f);
    EXPECT_FALSE(lampMaterial->emissionEnabled);
    EXPECT_EQ(pools().first, 0);
}

TEST_F(WorldInGameSceneTest, theRouteIsDrawnOnTheStreetsItFollowsWhereverTheMapHasBeenShifted) {
    ASSERT_EQ(errors, "");
    GPS* gps = GPS::Instance;
    Interface& ui = *Interface::Instance;
    const RouteDrawer* drawer = gps->gameObject().GetComponent<RouteDrawer>();
    ASSERT_NE(drawer, nullptr);
    ASSERT_FALSE(ui.targetGPS.hospitais.empty());
    const Color blue = drawer->materialLinha->color;
    for (Vector3 shift : {Vector3{}, Vector3{-265, 0, 565}}) {
        ui.componentes.Mapa->SetPosition(ui.componentes.Mapa->position() + shift);
        ASSERT_TRUE(gps->LigarGPS(ui.targetGPS.hospitais[0]->gameObject().name));
        world.Frame(0.02f);
        ASSERT_GE(gps->rota.size(), 2u);
        quirandel::app::CameraPose above;
        // High enough that every strip, turned to the eye, lies nearly flat.
        above.position = ui.componentes.moto->position() + Vector3{0, 5000, 0};
        above.rotation = Quaternion::Euler(90, 0, 0);
        above.farClip = 10000;
        quirandel::app::DrawList list;
        quirandel::app::DrawListBuilder::Build(world, above, 1.0f, list);
        // Every waypoint of the route, where it stands in the world now, has the route's strip on
        // it, a little above it so the road does not hide it.
        for (const Ponto* p : gps->rota) {
            const Vector3 street = gps->transform().TransformPoint(p->posicao);
            // The strip's corners about the waypoint: turned to the eye they tilt across, evenly.
            float heights = 0;
            int corners = 0;
            for (const auto& v : list.triangles) {
                const float d =
                    Vector3::Distance(Vector3{v.position.x, 0, v.position.z}, Vector3{street.x, 0, street.z});
                if (v.color.r != blue.r || v.color.b != blue.b || d > drawer->larguraLinha) continue;
                heights += v.position.y - street.y;
                ++corners;
            }
            ASSERT_GT(corners, 0) << "waypoint " << p->indice << " after a shift of " << shift.x << ", "
                                  << shift.z;
            EXPECT_NEAR(heights / static_cast<float>(corners), RouteDrawer::kAltura, 0.15f);
        }
        gps->DesligarGPS();
    }
}
