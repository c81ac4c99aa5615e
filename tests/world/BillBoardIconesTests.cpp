/*
 * Checks that map icons keep turning to face the minimap camera, and that the scene-building
 * helpers make and gather those icons. Each test builds a small scene and wires the component by
 * hand, then runs frames or calls the helpers directly.
 */
#include <gtest/gtest.h>

#include "engine/loop/World.h"
#include "engine/scene/Ref.h"
#include "world/BillBoardIcones.h"

using namespace engine;

TEST(BillBoardIconesTest, iconsTurnToTheMapCameraEveryTenthOfASecond) {
    World world;
    BillBoardIcones* icons = nullptr;
    Object* icon = nullptr;
    Object* camera = nullptr;
    world.BuildScene("mapa", [&](Scene& s) {
        icons = s.CreateObject("Icones")->AddComponent<BillBoardIcones>();
        icon = s.CreateObject("IconePosto");
        icon->transform().SetPosition({10, 0, 0});
        camera = s.CreateObject("CameraMinimapa");
        camera->transform().SetPosition({10, 100, -10});
        icons->icones.push_back(icon);
        icons->cameraMinimapa = &camera->transform();
    });
    world.Frame(0.0f);  // started
    // Frame times add up towards the turn: 0.05 s leaves the icon as it stood, and the next 0.06 s
    // brings the total to 0.11 s, past the 0.1 s mark.
    world.Frame(0.05f);
    EXPECT_NEAR(icon->transform().forward().y, 0.0f, 1e-4f) << "turned before the first 0.1 s";
    world.Frame(0.06f);
    // From the icon to the camera is (0, 100, -10), whose unit vector has y of about 0.995, hence
    // the bound.
    EXPECT_GT(icon->transform().forward().y, 0.99f);
    camera->transform().SetPosition({10, 0, 100});
    world.Frame(0.1f);
    EXPECT_NEAR(icon->transform().forward().z, 1.0f, 1e-4f);
}

TEST(BillBoardIconesTest, buildingAidsMakeAndCollectIconsForTaggedPlaces) {
    World world;
    BillBoardIcones* icons = nullptr;
    world.BuildScene("mapa", [&](Scene& s) {
        icons = s.CreateObject("Icones")->AddComponent<BillBoardIcones>();
        icons->paiDosIcones = &s.CreateObject("PaiDosIcones")->transform();
        for (float x : {5.0f, 50.0f}) {
            Object* place = s.CreateObject("Posto");
            place->tag = "PostoDeGasolina";
            place->transform().SetPosition({x, 0, 3});
        }
        icons->nomeDaTag = "PostoDeGasolina";
        icons->Icone = Prefab{"Icone", [](Scene& sc, Transform* parent) {
                                  Object* o = sc.CreateObject("Icone", parent);
                                  o->tag = "Icones";
                                  return o;
                              }};
    });
    // No frame has run: the helpers work on the scene as built. GerarIcones must come first,
    // because AdicionarIcones gathers the icons it made.
    icons->GerarIcones();
    ASSERT_EQ(icons->paiDosIcones->childCount(), 2);
    EXPECT_EQ(icons->paiDosIcones->GetChild(1)->position(), (Vector3{50, 0, 3}));
    icons->AdicionarIcones();
    ASSERT_EQ(icons->icones.size(), 2u);
    EXPECT_EQ(icons->icones[0]->transform().parent(), icons->paiDosIcones.get());
}
