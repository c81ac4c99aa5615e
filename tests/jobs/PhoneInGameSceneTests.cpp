/*
 * Runs the phone and the minimap inside the real game scene, where buttons, panels and icons come
 * from the content directory instead of being made by hand. The fixture builds the scene and runs
 * one frame, then the tests act through buttons, toggles or the controllers' static instances.
 * Most effects on the map are read after a further frame, because the map is redrawn by the frame
 * loop. A last test checks the map's clipping arithmetic alone, without a world.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/GameScene.h"
#include "engine/loop/World.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/Interface.h"
#include "jobs/CelularBehaviour.h"
#include "jobs/PainelCelular.h"
#include "world/GPS.h"
#include "world/MiniMapa.h"

using namespace engine;

namespace {

// The shipped game scene, as the window shows it.
class PhoneInGameSceneTest : public ::testing::Test {
protected:
    PhoneInGameSceneTest() {
        quirandel::content::RegisterScenes(world, QUIRANDEL_CONTENT_DIR);
        world.BuildScene("game", [this](Scene& s) {
            // Problems found while building are collected as text, since a fatal gtest assertion
            // can't be used in a constructor; a test compares the string with an empty one.
            quirandel::content::BuildGameScene(s, QUIRANDEL_CONTENT_DIR, &errors);
        });
        world.Frame(0.02f);
    }
    void RunFor(float seconds) {
        // Half a second comes to about 25 frames; the count starts from zero at each call and
        // doesn't look at the world's clock.
        for (float t = 0; t < seconds; t += 0.02f) world.Frame(0.02f);
    }
    Button* Find(const std::string& name) {
        for (const auto& o : world.scene().objects())
            if (o->name == name && o->activeInHierarchy())
                if (auto* b = o->GetComponent<Button>()) return b;
        return nullptr;
    }
    World world;
    std::string errors;
};

}  // namespace

TEST_F(PhoneInGameSceneTest, thePhoneButtonSlidesThePhoneUpAndEveryAppIconOpensItsScreen) {
    // Comes first and stops the test, because the pointers used below depend on a scene that was
    // built completely.
    ASSERT_EQ(errors, "");
    PainelCelular* painel = PainelCelular::Instance;
    ASSERT_NE(painel, nullptr);
    ASSERT_NE(CelularBehaviour::Instance, nullptr);
    Interface& ui = *Interface::Instance;
    const Classes::Celular& c = ui.celular;
    // Every phone field the controller writes is in the scene.
    for (bool filled : {bool(c.txt_porcentagemBateria),
                        bool(c.img_bateria),
                        bool(c._creditostxt),
                        bool(c.somRoleta),
                        bool(c.roleta),
                        bool(c.txtLucro),
                        bool(c.buttonAssistirVideo),
                        bool(c.nome),
                        bool(c.valorDoEmprestimo),
                        bool(c.devendoEmprestimo),
                        bool(c.buttonAceitar),
                        bool(c.primeiraTela),
                        bool(c.segundaTela),
                        bool(c.terceiraTela),
                        bool(c.panelEmprestimo),
                        bool(c.valorEats),
                        bool(c.mensagemEats),
                        bool(c.valorCedex),
                        bool(c.mensagemCedex),
                        bool(c.valorIMotoTaxi),
                        bool(c.mensagemIMotoTaxi),
                        bool(c.panelCobrancaUB),
                        bool(c.txtValorUB),
                        bool(ui.controles.toggleInclinacao),
                        bool(ui.controles.toggleGuidao),
                        bool(ui.controles.toggleSetas),
                        bool(ui.qualidades.toggleBaixa),
                        bool(ui.qualidades.toggleMedia),
                        bool(ui.qualidades.toggleAlta),
                        bool(ui.qualidades.sliderSensibilidade)})
        EXPECT_TRUE(filled);
    // The body being active and the phone being open are separate states: the first is about
    // drawing, the second about what the player asked for.
    EXPECT_FALSE(painel->corpo->gameObject().activeSelf()) << "closed at start";

    ui.controles.btnCelular->GetComponent<Button>()->Click();
    // Already open before a frame has run: the click changes the state at once, and only the
    // movement needs time.
    EXPECT_TRUE(painel->aberto());
    world.Frame(0.02f);
    EXPECT_FALSE(painel->emPosicao()) << "it slides, it does not jump";
    RunFor(0.5f);
    EXPECT_TRUE(painel->emPosicao());
    // Measured once the slide is over, when the whole height of the body has to fit on the screen,
    // from 0 to the reference height.
    const Rect body = painel->corpo->ScreenRect();
    EXPECT_GE(body.y, 0.0f);
    EXPECT_LE(body.y + body.height, RectTransform::kReferenceHeight);

    for (const char* screen : {"eats", "cedex", "mototaxi", "gps", "viagem", "reboque", "cassino",
                               "emprestimo", "ranking", "ajustes", "personagem", "redes"}) {
        Button* icon = Find(std::string("app_") + screen);
        ASSERT_NE(icon, nullptr) << screen;
        icon->Click();
        EXPECT_EQ(painel->tela(), screen);
        // Checks the whole set and not just the chosen screen: after "app_gps" the entry "gps"
        // must be active and each other entry inactive, so two screens can't overlap unnoticed.
        for (const auto& [name, object] : painel->telas)
            EXPECT_EQ(object->activeSelf(), name == screen) << name;
        // Going back is part of the loop's logic: Find sees active objects only, so the next icon
        // can be found only when the home screen shows again.
        Find("voltar")->Click();
        EXPECT_EQ(painel->tela(), PainelCelular::kInicio);
    }

    // The settings toggles drive the controller: the steering set follows.
    ui.controles.toggleSetas->SetIsOn(true);
    // No frame runs between the toggle and this check, so the change has to take effect inside
    // SetIsOn.
    EXPECT_TRUE(ui.controles.controlesSetas->activeSelf());
    EXPECT_FALSE(ui.controles.controlesInclinacao->activeSelf());

    Find("fechar")->Click();
    RunFor(0.5f);
    EXPECT_FALSE(painel->corpo->gameObject().activeSelf()) << "out of sight once down";

    // Riding fast hides the phone button, and the phone goes away with it.
    painel->Abrir();
    // Hides the button directly instead of riding fast; the panel has one frame to notice it and
    // close.
    ui.controles.btnCelular->SetActive(false);
    world.Frame(0.02f);
    EXPECT_FALSE(painel->aberto());
}

TEST_F(PhoneInGameSceneTest, theMinimapDrawsTheRouteAndKeepsTheDestinationIconOnItsEdge) {
    Interface& ui = *Interface::Instance;
    ui.componentes.miniMap->SetActive(true);
    world.Frame(0.02f);
    MiniMapa* map = ui.componentes.miniMap->GetComponent<MiniMapa>();
    ASSERT_NE(map, nullptr);
    // No destination is set yet, so there is nothing to draw but the rider.
    EXPECT_EQ(map->segmentosVisiveis(), 0);
    EXPECT_TRUE(map->iconeVisivel(MiniMapa::Jogador));
    EXPECT_FALSE(map->iconeVisivel(MiniMapa::Destino));

    CelularBehaviour::Instance->setDestinoHospital();
    ASSERT_TRUE(GPS::Instance->gpsAtivado);
    // A route of n points has n - 1 segments, so two points are the least that can give a visible
    // line.
    ASSERT_GE(GPS::Instance->rota.size(), 2u);
    world.Frame(0.02f);
    EXPECT_GT(map->segmentosVisiveis(), 0);
    EXPECT_TRUE(map->iconeVisivel(MiniMapa::Destino));
    // Icon positions count from the map's centre, so half the width is the limit on either side: a
    // width of 200 would allow -100 to 100. The same limit serves for the height.
    const float half = ui.componentes.miniMap->GetComponent<RectTransform>()->sizeDelta.x / 2;
    const Vector2 at = map->posicaoIcone(MiniMapa::Destino);
    EXPECT_LE(std::abs(at.x), half);
    EXPECT_LE(std::abs(at.y), half);
    // The rider's icon sits exactly at the centre, as the map is drawn relative to the rider.
    EXPECT_EQ(map->posicaoIcone(MiniMapa::Jogador), (Vector2{0, 0}));

    CelularBehaviour::Instance->finalizarGPS();
    // The bars and the icon are still those of the previous frame until this one refreshes them.
    world.Frame(0.02f);
    EXPECT_EQ(map->segmentosVisiveis(), 0);
    EXPECT_FALSE(map->iconeVisivel(MiniMapa::Destino));
}

TEST_F(PhoneInGameSceneTest, theMinimapDrawsTheStreetsAroundTheRiderUnderTheRoute) {
    Interface& ui = *Interface::Instance;
    MiniMapa* map = ui.componentes.miniMap->GetComponent<MiniMapa>();
    ASSERT_NE(map, nullptr);
    // With an empty list the comparison of shown streets with all streets below could not hold, so
    // the test stops here.
    ASSERT_FALSE(map->ruas.empty());
    ui.componentes.miniMap->SetActive(true);
    world.Frame(0.02f);
    // 600 m across: a few of the city's streets, never all of them (it is 1.5 km wide).
    const int near = map->ruasVisiveis();
    EXPECT_GT(near, 0);
    EXPECT_LT(near, static_cast<int>(map->ruas.size()));

    // Every shown band lies inside the map and comes before the route's bars, so the route is
    // drawn over it.
    const float half = ui.componentes.miniMap->GetComponent<RectTransform>()->sizeDelta.x / 2;
    // Positions among the map's children, where -1 means not found yet. Siblings later in the list
    // are drawn over earlier ones.
    int firstStreet = -1, firstRoute = -1, index = 0;
    for (const Transform* child : ui.componentes.miniMap->transform().children()) {
        const Object& o = child->gameObject();
        if (o.name == "rua" && firstStreet < 0) firstStreet = index;
        if (o.name == "rota" && firstRoute < 0) firstRoute = index;
        // Only shown bands are checked for position, while the search for the first index above
        // counts hidden children too; no route is set in this test.
        if (o.name == "rua" && o.activeSelf()) {
            const Vector2 at = o.GetComponent<RectTransform>()->anchoredPosition;
            EXPECT_LE(std::abs(at.x), half);
            EXPECT_LE(std::abs(at.y), half);
        }
        ++index;
    }
    // Also fails when no route bar exists, because no index is below -1.
    EXPECT_LT(firstStreet, firstRoute);

    // The map follows the rider: far out at the city's corner other streets are in view, and the
    // shift of the whole map (floating origin) moves them with it.
    ui.componentes.Mapa->SetPosition(ui.componentes.Mapa->position() + Vector3{1000, 0, 1000});
    // The rider stays where it was while the city moves 1000 units along both x and z, and this
    // frame recomputes which streets are near; none is expected to remain.
    world.Frame(0.02f);
    EXPECT_EQ(map->ruasVisiveis(), 0);
    ui.componentes.miniMap->SetActive(false);
    // Nothing is checked afterwards: the frame only has to run through with the map hidden.
    world.Frame(0.02f);
}

// The map here is a square from -10 to 10 on both axes. The line from (0, 0) to (0, 30) crosses
// the top a third of the way along, which leaves (0, 0) to (0, 10). The one from (20, 20) to (30,
// -20) never gets below x = 20, so it is rejected.
TEST(MiniMapaClip, aSegmentKeepsOnlyItsPartInsideTheMap) {
    struct Case {
        Vector2 a, b;
        bool inside;
        Vector2 wantA, wantB;
    } cases[] = {
        {{-5, 0}, {5, 0}, true, {-5, 0}, {5, 0}},            // wholly inside
        {{-20, 0}, {20, 0}, true, {-10, 0}, {10, 0}},        // across both sides
        {{0, 0}, {0, 30}, true, {0, 0}, {0, 10}},            // leaving through the top
        {{20, 20}, {30, -20}, false, {}, {}},                // wholly outside
        {{-20, -20}, {20, 20}, true, {-10, -10}, {10, 10}},  // corner to corner
    };
    for (const Case& c : cases) {
        // Recortar moves the end points in place, so it works on copies and the table stays
        // unchanged.
        Vector2 a = c.a, b = c.b;
        ASSERT_EQ(MiniMapa::Recortar(a, b, 10.0f), c.inside);
        // For a rejected segment only the return value counts; the end points are left unchecked.
        if (!c.inside) continue;
        EXPECT_NEAR(a.x, c.wantA.x, 1e-4f);
        EXPECT_NEAR(a.y, c.wantA.y, 1e-4f);
        EXPECT_NEAR(b.x, c.wantB.x, 1e-4f);
        EXPECT_NEAR(b.y, c.wantB.y, 1e-4f);
    }
}
