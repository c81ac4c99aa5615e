/*
 * Builds the real game scene from the content folder and checks that its parts are present,
 * connected and working together: rider, motorcycle, cameras, sun, registry and on-screen
 * controls. One fixture leaves the rider on foot, and the other adds mounting and a running
 * engine. The tests reach the components through their Instance pointers, act on widgets or input
 * axes, then step frames of 0.02 s where an effect needs time to arrive. A last kind of test
 * builds the scene from a folder that does not exist, to check how errors are reported.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bike/BikeComponents.h"
#include "bike/BikeController.h"
#include "bike/ControlHub.h"
#include "bike/InputNames.h"
#include "bike/Luzes.h"
#include "bike/ReferenciaMoto.h"
#include "content/GameScene.h"
#include "engine/loop/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/Interface.h"
#include "game/MensagemUniversal.h"
#include "rider/DriveVehicle.h"
#include "rider/FollowCamera.h"
#include "rider/FreeLookCamera.h"

using namespace engine;

namespace {

// Problems met while building are gathered as text in errors and do not stop the build, so a test
// that cares about them must check that the string is empty.
class GameSceneTest : public ::testing::Test {
protected:
    GameSceneTest() {
        quirandel::content::RegisterScenes(world, QUIRANDEL_CONTENT_DIR);
        world.BuildScene("game", [this](Scene& s) {
            quirandel::content::BuildGameScene(s, QUIRANDEL_CONTENT_DIR, &errors);
        });
        // One frame lets the new components do their first work before a test looks at them.
        world.Frame(0.02f);
    }
    World world;
    std::string errors;
};

// The rider seated on the motorcycle with the engine running, as after getting on and turning the key.
class MountedGameSceneTest : public GameSceneTest {
protected:
    // The base constructor has already built the scene and run a frame, so the Instance pointers
    // can be used here. The frame that follows lets the other components see the mounted state
    // before the test body begins.
    MountedGameSceneTest() {
        BikeController::Instance->ligada = true;
        DriveVehicle::Instance->MountImmediately(*BikeComponents::Instance);
        world.Frame(0.02f);
    }
};

// The emptiness check comes first, so a registry field that was never filled gives false and is
// not dereferenced.
bool Laid(const Classes::Object& o) { return o && o->GetComponent<RectTransform>() != nullptr; }

}  // namespace

TEST_F(GameSceneTest, theGameStartsWithTheRiderOnFootBesideTheMotorcycle) {
    EXPECT_TRUE(world.scenes.Has(quirandel::content::kGameSceneName));
    EXPECT_EQ(errors, "");
    BikeController* bike = BikeController::Instance;
    ASSERT_NE(bike, nullptr);
    ASSERT_NE(DriveVehicle::Instance, nullptr);
    EXPECT_FALSE(bike->naMoto);
    EXPECT_EQ(DriveVehicle::Instance->playerBikeStatus, PlayerBikeStatus::Idle);
    // With no parent the rider stands free in the scene and is not carried by the motorcycle.
    EXPECT_EQ(DriveVehicle::Instance->transform().parent(), nullptr);
    EXPECT_LT(Vector3::Distance(DriveVehicle::Instance->transform().position(), bike->transform().position()),
              5.0f);
    Interface* ui = Interface::Instance;
    EXPECT_TRUE(ui->controles.controlePlayer->activeSelf()) << "the walking controls show";
    EXPECT_FALSE(ui->controles.controlesMoto->activeSelf());
}

TEST_F(MountedGameSceneTest, theMountedRiderRidesOnTheThrottle) {
    BikeController* bike = BikeController::Instance;
    EXPECT_TRUE(bike->naMoto);
    ASSERT_NE(ControlHub::Instance, nullptr);
    EXPECT_FALSE(ControlHub::Instance->stringHorizontal.empty());

    world.input.SetAxis(InputNames::kThrottle, 1.0f);
    // Holds full throttle for 150 frames of 0.02 s, which is 3 s of riding, before the speed is
    // read. The axis keeps its value between frames, so it is set once.
    for (int i = 0; i < 150; ++i) world.Frame(0.02f);
    EXPECT_GT(bike->bikeSpeed, 20.0f);
    EXPECT_FALSE(bike->crashed);
}

TEST_F(GameSceneTest, theRegistryHoldsTheCitysPlacesAndPointsAndTheMotorcycleStandsInTheGarage) {
    const Interface* ui = Interface::Instance;
    ASSERT_NE(ui, nullptr);
    const Classes::DestinosGPS& gps = ui->targetGPS;
    // The rows refer to the registry's own lists without copying them, so they stay valid only
    // while the Interface exists.
    struct List {
        const char* name;
        const std::vector<Classes::Place>& places;
        const char* tag;  // nullptr: any
    };
    const List lists[] = {{"postosDeGasolinas", gps.postosDeGasolinas, "PostoDeGasolina"},
                          {"hospitais", gps.hospitais, "Hospital"},
                          {"casas", gps.casas, "Casa"},
                          {"pontosDeEntregas", gps.pontosDeEntregas, nullptr},
                          {"oficinas", gps.oficinas, nullptr},
                          {"ruasDoGrau", gps.ruasDoGrau, nullptr}};
    for (const List& l : lists) {
        SCOPED_TRACE(l.name);
        // An empty list would pass the loop below without checking anything, so it has to be ruled
        // out first.
        ASSERT_FALSE(l.places.empty());
        for (const Classes::Place& p : l.places) {
            ASSERT_TRUE(p);
            // Only the first three lists require a tag; the other rows ask just that their
            // references are filled.
            if (l.tag) {
                EXPECT_EQ(p->gameObject().tag, l.tag);
            }
        }
    }
    EXPECT_FALSE(gps.passageiros.empty());
    EXPECT_TRUE(gps.pacote && gps.comida && gps.local_Entrega);
    const Classes::Componentes& c = ui->componentes;
    // Stops the test here if a reference is empty, because the lines below dereference several of
    // them.
    ASSERT_TRUE(c.Mapa && c.pivoMoto && c.pontoDaMoto && c.pontoDoReboque && c.pivotCasa);
    EXPECT_FALSE(c.pontosDoPlayerAposMorte.empty());
    EXPECT_EQ(c.Mapa->parent(), nullptr);
    ASSERT_TRUE(c.moto);
    // Compared within one unit and not exactly, because the motorcycle has already been through a
    // frame.
    EXPECT_LT(Vector3::Distance(c.moto->position(), c.pivoMoto->position()), 1.0f);
}

TEST_F(GameSceneTest, theScenesCameraStartsOrbitingTheRiderOnFoot) {
    const Camera* cam = Camera::Current(world);
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam, Camera::Main(world));
    // The orbit component is looked for on the topmost object above the camera, so the camera
    // itself may sit deeper in the rig.
    auto* orbit = cam->transform().root().gameObject().GetComponent<FreeLookCamera>();
    ASSERT_NE(orbit, nullptr);
    EXPECT_TRUE(orbit->enabled());
    // View 0 is the orbit view in which the game starts; the follow view test reaches the other
    // rig by calling TrocarCamera.
    EXPECT_EQ(DriveVehicle::Instance->cameraAtual, 0);
    EXPECT_LT(Vector3::Distance(cam->transform().position(), DriveVehicle::Instance->transform().position()),
              10.0f);
}

TEST_F(MountedGameSceneTest, theFollowViewIsTheRigBehindTheMotorcycle) {
    // Changes the view once, then runs five frames so that the new rig can take over and move into
    // place.
    DriveVehicle::Instance->TrocarCamera();
    for (int i = 0; i < 5; ++i) world.Frame(0.02f);
    const Camera* cam = Camera::Current(world);
    ASSERT_NE(cam, nullptr);
    ASSERT_NE(cam->transform().root().gameObject().GetComponent<FollowCamera>(), nullptr);
    const Transform& moto = BikeController::Instance->transform();
    const Vector3 toCamera = cam->transform().position() - moto.position();
    EXPECT_LT(toCamera.magnitude(), 10.0f);
    // The dot product is negative when the camera lies on the side opposite to the way the
    // motorcycle faces. Facing (0, 0, 1) with the camera at an offset of (0, 2, -5), it is -5.
    EXPECT_LT(Vector3::Dot(toCamera, moto.forward()), 0.0f) << "behind it";
}

TEST_F(GameSceneTest, aSunNamedSolShinesDownOnTheCityOverADimmedAmbient) {
    std::vector<const Light*> suns;
    // Goes through the components of the whole world and not just one known object, so a second
    // directional light anywhere would raise the count and fail the test.
    for (Component* c : world.components())
        if (auto* l = dynamic_cast<const Light*>(c); l && l->type == Light::Type::Directional)
            suns.push_back(l);
    ASSERT_EQ(suns.size(), 1u);
    const Light& sun = *suns[0];
    EXPECT_EQ(sun.gameObject().name, "Sol");
    EXPECT_TRUE(sun.enabled());
    // The direction has length one, so a y below -0.5 means that the light falls more than 30
    // degrees below the horizontal.
    EXPECT_LT(sun.transform().forward().y, -0.5f) << "from high in the sky";
    EXPECT_GT(sun.intensity, 0.3f);
    EXPECT_GE(sun.color.r, sun.color.b) << "daylight, not a blue night light";
    const float ambient = world.System<RenderSettings>().ambientIntensity;
    // Ambient light is held between two bounds: below full strength so that the sun still makes a
    // difference, and above 0.3 so that shade is not black.
    EXPECT_LT(ambient, 1.0f);
    EXPECT_GT(ambient, 0.3f) << "shaded faces still read";
}

TEST_F(GameSceneTest, theRegistryHoldsEveryRidingWidgetWithALayoutRectangle) {
    Interface* ui = Interface::Instance;
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(Laid(ui->msgUniversalUI.ObjetoMensagem));
    EXPECT_TRUE(ui->msgUniversalUI.TextoMensagem);
    EXPECT_TRUE(Laid(ui->postoDeGasolina.objetoAcabouGasolina));
    EXPECT_FALSE(ui->postoDeGasolina.objetoAcabouGasolina->activeSelf());
    // The list holds the addresses of the registry's fields, so the fields themselves are checked.
    for (const Classes::Object* set : {&ui->controles.controlesSetas, &ui->controles.controlesGuidao,
                                       &ui->controles.controlesInclinacao, &ui->controles.controlesMoto}) {
        EXPECT_TRUE(Laid(*set));
    }
    const auto& c = ui->controles;
    // Each true counts as 1 in the sum, so 1 means a single active set, while 0 or 2 would mean
    // none or an overlap.
    EXPECT_EQ(c.controlesSetas->activeSelf() + c.controlesGuidao->activeSelf() +
                  c.controlesInclinacao->activeSelf(),
              1)
        << "exactly one steering set shows";
    for (const Classes::Toggle* t : {&ui->comandosDaMoto.toggleChave, &ui->comandosDaMoto.toggleFarol,
                                     &ui->comandosDaMoto.toggleSetaEsquerda, &ui->comandosDaMoto.toggleAlerta,
                                     &ui->comandosDaMoto.toggleSetaDireita}) {
        ASSERT_TRUE(*t);
        EXPECT_NE((*t)->gameObject().GetComponent<RectTransform>(), nullptr);
    }
    EXPECT_TRUE(ui->comandosDaMoto.toggleChave->isOn()) << "shows the running engine";
    EXPECT_TRUE(ui->componentes.moto);
}

TEST_F(MountedGameSceneTest, theIgnitionSwitchTurnsTheEngineOffAndOn) {
    Interface* ui = Interface::Instance;
    ASSERT_NE(ui, nullptr);
    // The click goes through the switch's own handling, which is what must reach the engine. The
    // engine starts running, so the first click stops it and the second starts it again.
    ui->comandosDaMoto.toggleChave->Click();
    EXPECT_FALSE(BikeController::Instance->ligada);
    ui->comandosDaMoto.toggleChave->Click();
    EXPECT_TRUE(BikeController::Instance->ligada);
}

TEST_F(GameSceneTest, theUniversalMessageShowsInTheHudPopup) {
    ASSERT_NE(MensagemUniversal::Instance, nullptr);
    MensagemUniversal::Instance->Mensagem("Olá", 1.0f);
    EXPECT_TRUE(Interface::Instance->msgUniversalUI.ObjetoMensagem->activeSelf());
    // Sixty frames of 0.02 s make 1.2 s, just past the one second for which the message was asked
    // to stay.
    for (int i = 0; i < 60; ++i) world.Frame(0.02f);
    EXPECT_FALSE(Interface::Instance->msgUniversalUI.ObjetoMensagem->activeSelf());
}

// Uses no fixture, since the fixtures build from the real content folder. The frame after the
// build checks that the incomplete scene can still run.
TEST(GameSceneErrorsTest, aMissingModelFileIsReportedAndTheSceneStillBuilds) {
    World world;
    std::string errors;
    world.BuildScene("game",
                     [&](Scene& s) { quirandel::content::BuildGameScene(s, "/nonexistent", &errors); });
    world.Frame(0.02f);
    EXPECT_NE(errors.find("/nonexistent/motos/"), std::string::npos) << errors;
}

TEST_F(GameSceneTest, gettingOnShowsTheMotorcycleOnTheSwitchesWithoutSwitchingAnything) {
    Interface* ui = Interface::Instance;
    ASSERT_NE(ReferenciaMoto::Instance, nullptr);
    ASSERT_NE(Luzes::Instance, nullptr);
    // The lamps and engine are set directly on their components, behind the switches' backs, so
    // that the switches have something to catch up with.
    Luzes::Instance->boolFarol = true;
    Luzes::Instance->boolsetaDireita = true;
    BikeController::Instance->ligada = false;

    // Copies the motorcycle's state to the switches. The checks after it read both sides: the
    // switches must match, and the lamp and engine values must be as they were set.
    ReferenciaMoto::Instance->getOnBike();
    EXPECT_FALSE(ui->comandosDaMoto.toggleChave->isOn());
    EXPECT_TRUE(ui->comandosDaMoto.toggleFarol->isOn());
    EXPECT_TRUE(ui->comandosDaMoto.toggleSetaDireita->isOn());
    EXPECT_FALSE(ui->comandosDaMoto.toggleSetaEsquerda->isOn());
    EXPECT_TRUE(Luzes::Instance->boolsetaDireita) << "showing the state switches nothing";
    EXPECT_FALSE(BikeController::Instance->ligada);

    // With the engine off the headlight switch changes nothing; with it running it does.
    ui->comandosDaMoto.toggleFarol->Click();
    EXPECT_TRUE(Luzes::Instance->boolFarol);
    BikeController::Instance->ligada = true;
    ui->comandosDaMoto.toggleFarol->Click();
    // Compared with the switch and not with a fixed value, so the check does not depend on where
    // the ignored click left the switch.
    EXPECT_EQ(Luzes::Instance->boolFarol, ui->comandosDaMoto.toggleFarol->isOn());
}

TEST_F(MountedGameSceneTest, theBlinkerAndHazardSwitchesExcludeOneAnotherAndRestartTheCycle) {
    Interface* ui = Interface::Instance;
    Luzes* lamps = Luzes::Instance;
    ASSERT_NE(lamps, nullptr);
    Classes::ComandosDaMoto& c = ui->comandosDaMoto;
    c.toggleSetaDireita->Click();
    EXPECT_TRUE(lamps->boolsetaDireita);
    // A count away from zero makes the restart visible when the other blinker is chosen.
    lamps->Contagem = 17;
    c.toggleSetaEsquerda->Click();
    EXPECT_TRUE(lamps->boolsetaEsquerda);
    EXPECT_FALSE(lamps->boolsetaDireita);
    EXPECT_EQ(lamps->Contagem, 0);
    // The left blinker is still on here, so the hazard lights have to turn it off as they take
    // over.
    c.toggleAlerta->Click();
    EXPECT_TRUE(lamps->boolalerta);
    EXPECT_FALSE(lamps->boolsetaEsquerda);
    EXPECT_FALSE(lamps->boolsetaDireita);
}

TEST_F(MountedGameSceneTest, theOnScreenHandlebarSteersWhileDraggedAndCentresWhenLetGo) {
    Object* bar = Interface::Instance->controles.controlesGuidao.get();
    ASSERT_NE(bar, nullptr);
    bar->SetActive(true);  // the handlebar set chosen in the settings
    // The true argument includes inactive children in the search.
    auto* slider = bar->GetComponentInChildren<Slider>(true);
    ASSERT_NE(slider, nullptr);
    // Picks the axis the hub steers by. It has to be the one driven by this slider, or the drag
    // would not show in Horizontal.
    ControlHub::Instance->stringHorizontal = std::string(InputNames::kSteerArrows);
    // The slider is pressed before its value changes, as in a real drag, because letting go is
    // what sends it back to the centre. Both changes are read after a frame, when the hub has
    // picked them up.
    slider->PointerDown();
    slider->SetValue(-0.6f);
    world.Frame(0.02f);
    EXPECT_FLOAT_EQ(ControlHub::Instance->Horizontal, -0.6f);
    slider->PointerUp();
    world.Frame(0.02f);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    EXPECT_FLOAT_EQ(ControlHub::Instance->Horizontal, 0.0f);
}

TEST_F(MountedGameSceneTest, aHeldPedalDrivesItsAxisAndReleasingItLetsGo) {
    // The pedal is found by its object name, so renaming it in the scene breaks this test.
    Object* pedal = world.scene().Find("Acelerador");
    ASSERT_NE(pedal, nullptr);
    auto* button = pedal->GetComponent<Selectable>();
    ASSERT_NE(button, nullptr);
    button->PointerDown();
    // The hub's value is read only after a frame has passed, both here and after the release.
    world.Frame(0.02f);
    EXPECT_FLOAT_EQ(ControlHub::Instance->Vertical, 1.0f);
    button->PointerUp();
    world.Frame(0.02f);
    EXPECT_FLOAT_EQ(ControlHub::Instance->Vertical, 0.0f);
}
