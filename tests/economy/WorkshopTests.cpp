/*
 * Drives the workshop from the ride into its entrance to the way out, and checks what each step
 * does to the screen, the motorcycle and its parts. The fixture builds the scene in code, and the
 * tests call the entrance's trigger methods, the workshop's methods and the buttons directly. The
 * entrance has to see the motorcycle first, because that sets the pivot in the registry that
 * opening then uses. After a step that removes buttons, the tests run a frame before they look at
 * what is left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bike/BikeController.h"
#include "bike/Modificacoes_Bike.h"
#include "economy/Entrar_na_Oficina.h"
#include "economy/OficinaBehaviour.h"
#include "engine/loop/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/Descricao.h"
#include "game/Interface.h"
#include "save/CloudVariables.h"

using namespace engine;

namespace {

// The registry's workshop screen, a seated rider's motorcycle (body tagged "Moto") with a few parts,
// a workshop entrance with its turntable and camera, and the workshop component.
class WorkshopTest : public ::testing::Test {
protected:
    // The entrance stands at x = 20, its pivot 3 further along z and the motorcycle at z = 1, so
    // opening has to move the motorcycle 2 units to reach the turntable. The camera starts hidden,
    // which lets a test see the workshop turn it on. The closing frame lets the components start
    // before a test touches them.
    WorkshopTest() {
        world.BuildScene("game", [this](Scene& s) {
            Object* sys = s.CreateObject("Sistemas");
            sys->AddComponent<Save::CloudVariables>();
            ui = sys->AddComponent<Interface>();
            BuildScreen(s);
            BuildBike(s);
            Object* door = s.CreateObject("Oficina");
            door->transform().SetPosition({20, 0, 0});
            entrance = door->AddComponent<Entrar_na_Oficina>();
            Object* pivot = s.CreateObject("Pivo", &door->transform());
            pivot->transform().SetLocalPosition({0, 0, 3});
            entrance->pivo = Ref<Transform>(&pivot->transform());
            camera = s.CreateObject("Camera", &door->transform());
            camera->SetActive(false);
            entrance->camera = Ref<Object>(camera);
            oficina = sys->AddComponent<OficinaBehaviour>();
        });
        world.Frame(0.02f);
    }

    Object* Shown(Scene& s, const char* name, bool shown, Classes::Object& field) {
        Object* o = s.CreateObject(name);
        o->SetActive(shown);
        field = Ref<Object>(o);
        return o;
    }
    Slider* MakeSlider(Scene& s, Transform* parent) {
        auto* slider = s.CreateObject("slider", parent)->AddComponent<Slider>();
        slider->SetMinValue(-90);
        slider->SetMaxValue(90);
        return slider;
    }

    // The starting state is the first screen inside a panel that is still closed: categories and
    // exit button on; item panel, back button and buy button off. The motorcycle's controls are on
    // and the on-foot ones off, because the rider sits on it.
    void BuildScreen(Scene& s) {
        Classes::Oficina& o = ui->oficina;
        Shown(s, "objButtondeEntrar", false, o.objButtondeEntrar);
        Shown(s, "panelOficina", false, o.panelOficina);
        Shown(s, "panelColorPicker", false, o.panelColorPicker);
        Shown(s, "panelModificacoes", true, o.panelModificacoes);
        Shown(s, "panelPecas", false, o.panelPecas);
        Shown(s, "btnVoltar", false, o.btnVoltar);
        Shown(s, "btnSair", true, o.btnSair);
        Shown(s, "btnComprar", false, o.btnComprar);
        Transform* left = &Shown(s, "OBJRetrovisorEsquerdo", false, o.OBJRetrovisorEsquerdo)->transform();
        Transform* right = &Shown(s, "OBJRetrovisorDireito", false, o.OBJRetrovisorDireito)->transform();
        o.E_rot_Y = Ref<Slider>(MakeSlider(s, left));
        o.E_rot_Z = Ref<Slider>(MakeSlider(s, left));
        o.D_rot_Y = Ref<Slider>(MakeSlider(s, right));
        o.D_rot_Z = Ref<Slider>(MakeSlider(s, right));
        for (Classes::Text* t :
             {&o.txtNomedaPeca, &o.txtValordaPeca, &o.txtMensagem, &o.txtTitle, &o.txtComprar})
            *t = Ref<Text>(s.CreateObject("texto")->AddComponent<Text>());
        o.contentTipo = Ref<RectTransform>(s.CreateObject("contentTipo")->AddComponent<RectTransform>());
        o.contentPecas = Ref<RectTransform>(s.CreateObject("contentPecas")->AddComponent<RectTransform>());
        // Captions and Tap find a button by following its Descricao to the caption's text, so the
        // object made here must carry a Descricao with Nome set, and a Button as well.
        o.modeloBtnTipo = Prefab{"BtnTipo", [](Scene& sc, Transform* parent) {
                                     Object* b = sc.CreateObject("BtnTipo", parent);
                                     b->AddComponent<RectTransform>();
                                     Text* caption =
                                         sc.CreateObject("Nome", &b->transform())->AddComponent<Text>();
                                     b->AddComponent<Descricao>()->Nome = Ref<Text>(caption);
                                     b->AddComponent<Button>();
                                     return b;
                                 }};
        Shown(s, "controlePlayer", false, ui->controles.controlePlayer);
        Shown(s, "controlesMoto", true, ui->controles.controlesMoto);
    }

    // Gravity is off because the scene has no ground to hold the motorcycle. The lists filled here
    // decide which categories the workshop offers. frentes gets one shown and one hidden item,
    // which gives the preview test something to swap.
    void BuildBike(Scene& s) {
        moto = s.CreateObject("Moto");
        moto->tag = "Moto";
        moto->transform().SetPosition({20, 0, 1});
        body = moto->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        motoCollider = moto->AddComponent<BoxCollider>(Vector3{1, 1, 2});
        bike = moto->AddComponent<BikeController>();
        bike->naMoto = true;
        parts = moto->AddComponent<Modificacoes_Bike>();
        auto item = [&](const std::string& name, bool shown) {
            Object* o = s.CreateObject(name, &moto->transform());
            o->SetActive(shown);
            return Ref<Object>(o);
        };
        parts->canos.push_back(Canos{"Original", item("cano", true), {}, {}, {}, true, 0});
        parts->frentes.push_back(Troca{"Original", item("frente", true), true, 0});
        parts->frentes.push_back(Troca{"Carenagem", item("frente2", false), false, 300});
        parts->retrovisoresEsquerdo.push_back(Troca{"Original", item("re", true), true, 0});
        parts->retrovisoresDireito.push_back(Troca{"Original", item("rd", true), true, 0});
        parts->pinturas.push_back(Pintura{"Tanque", {}, item("tanque", true), 80, Color::white()});
        // This painted part and the second front are the same object. It starts hidden, so the
        // paint screen must leave it out.
        parts->pinturas.push_back(Pintura{"Carenagem", {}, parts->frentes[1].pecas, 90, Color::white()});
        // The rider's on-foot collider, carried along by the motorcycle while he sits on it.
        Object* rider = s.CreateObject("Player", &moto->transform());
        rider->tag = "Player";
        riderCollider = rider->AddComponent<BoxCollider>(Vector3{0.5f, 1.8f, 0.5f});
    }

    // Calls the trigger by hand, so a test doesn't depend on the physics step finding an overlap,
    // and then lets one frame pass.
    void Stay(Collider* c) {
        entrance->OnTriggerStay(*c);
        world.Frame(0.02f);
    }
    // The captions come in the order of the children, so a test can compare the order of the
    // buttons too. Objects already destroyed are skipped, and an empty content gives an empty
    // list.
    std::vector<std::string> Captions(const Classes::Rect& content) {
        std::vector<std::string> out;
        for (Transform* c : content->transform().children())
            if (!c->gameObject().destroyed())
                out.push_back(c->gameObject().GetComponent<Descricao>()->Nome->text);
        return out;
    }
    // Nothing happens when no live button has the caption, so a test learns of a missing button
    // from the checks that follow the tap.
    void Tap(const Classes::Rect& content, const std::string& caption) {
        for (Transform* c : content->transform().children())
            if (!c->gameObject().destroyed() &&
                c->gameObject().GetComponent<Descricao>()->Nome->text == caption)
                c->gameObject().GetComponent<Button>()->Click();
    }
    // The stay comes first because it puts pivotOficina in the registry, which it does only for a
    // seated rider on a motorcycle at rest.
    void Open() {
        Stay(motoCollider);
        oficina->EntrarnaOficina();
        world.Frame(0.02f);
    }

    World world;
    Interface* ui = nullptr;
    Entrar_na_Oficina* entrance = nullptr;
    Object* camera = nullptr;
    OficinaBehaviour* oficina = nullptr;
    Object* moto = nullptr;
    Rigidbody* body = nullptr;
    Collider* motoCollider = nullptr;
    Collider* riderCollider = nullptr;
    BikeController* bike = nullptr;
    Modificacoes_Bike* parts = nullptr;
};

}  // namespace

// The rows at 0.4 and 0.6 fence in the speed up to which the motorcycle counts as standing still.
// In the last row the rider's collider hangs under the motorcycle and the rest of the state is
// right, yet it must not stand in for the motorcycle's own.
TEST_F(WorkshopTest, theEnterButtonShowsOnlyForTheSeatedRidersMotorcycleStandingStill) {
    struct Case {
        const char* what;
        bool seated;
        float speed;
        bool riderCollider;
        bool shown;
    } cases[] = {
        {"seated and stopped", true, 0.0f, false, true},
        {"seated, the body's jitter at rest", true, 0.4f, false, true},
        {"seated and creeping", true, 0.6f, false, false},
        {"off the motorcycle", false, 0.0f, false, false},
        {"seated, through the rider's own collider", true, 0.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts with the button hidden and no pivot, so that it can't pass or fail on
        // what the row before it left behind.
        ui->oficina.objButtondeEntrar->SetActive(false);
        ui->oficina.pivotOficina = nullptr;
        bike->naMoto = c.seated;
        bike->bikeSpeed = c.speed;
        entrance->OnTriggerStay(c.riderCollider ? *riderCollider : *motoCollider);
        EXPECT_EQ(ui->oficina.objButtondeEntrar->activeSelf(), c.shown);
        EXPECT_EQ(ui->oficina.pivotOficina.get() == entrance->pivo.get(), c.shown);
    }
    entrance->OnTriggerExit(*motoCollider);
    EXPECT_FALSE(ui->oficina.objButtondeEntrar->activeSelf());
}

TEST_F(WorkshopTest, theEnterButtonGoesAwayWhenTheMotorcycleRidesOffInsideTheEntrance) {
    bike->naMoto = true;
    bike->bikeSpeed = 0.0f;
    entrance->OnTriggerStay(*motoCollider);
    ASSERT_TRUE(ui->oficina.objButtondeEntrar->activeSelf());
    // The motorcycle is still inside, so no exit call comes, and the next stay has to hide the
    // button by itself.
    bike->bikeSpeed = 12.0f;
    entrance->OnTriggerStay(*motoCollider);
    EXPECT_FALSE(ui->oficina.objButtondeEntrar->activeSelf());
}

TEST_F(WorkshopTest, openingPutsTheBikeOnTheTurntableAndOffersTheNonEmptyCategoriesInOrder) {
    Open();
    EXPECT_TRUE(oficina->naOficina);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(moto->transform().parent(), entrance->pivo.get());
    EXPECT_LT(Vector3::Distance(moto->transform().position(), entrance->pivo->position()), 1e-4f);
    EXPECT_FALSE(ui->controles.controlesMoto->activeSelf());
    EXPECT_TRUE(ui->oficina.panelOficina->activeSelf());
    EXPECT_TRUE(camera->activeSelf());
    EXPECT_EQ(ui->oficina.txtTitle->text, "Oficina");
    // These are the five lists that BuildBike fills. The space in front of Retrovisores Esquerdo
    // belongs to the name, and setTipo has to be given it as well. The content's height is 35 for
    // each button, here 5 * 35 = 175.
    const std::vector<std::string> expected = {"Canos", "Pinturas", "Frentes", " Retrovisores Esquerdo",
                                               "Retrovisores Direito"};
    EXPECT_EQ(oficina->listaDeModificacoes, expected);
    EXPECT_EQ(Captions(ui->oficina.contentTipo), expected);
    EXPECT_EQ(ui->oficina.contentTipo->sizeDelta.y, 35.0f * 5);

    oficina->EntrarnaOficina();  // a second press while open adds nothing
    EXPECT_EQ(Captions(ui->oficina.contentTipo), expected);
}

TEST_F(WorkshopTest, aCategoryButtonListsItsItemsAndAnItemTapPreviewsIt) {
    Open();
    Tap(ui->oficina.contentTipo, "Frentes");
    EXPECT_EQ(ui->oficina.txtTitle->text, "Frentes");
    EXPECT_TRUE(ui->oficina.panelPecas->activeSelf());
    EXPECT_FALSE(ui->oficina.panelModificacoes->activeSelf());
    EXPECT_TRUE(ui->oficina.btnVoltar->activeSelf());
    EXPECT_FALSE(ui->oficina.btnSair->activeSelf());
    EXPECT_EQ(Captions(ui->oficina.contentPecas), (std::vector<std::string>{"Original", "Carenagem"}));
    Tap(ui->oficina.contentPecas, "Carenagem");
    EXPECT_EQ(oficina->nomePeca, "Carenagem");
    EXPECT_TRUE(parts->frentes[1].pecas->activeSelf());
    EXPECT_FALSE(parts->frentes[0].pecas->activeSelf());
    EXPECT_EQ(ui->oficina.txtComprar->text, "Comprar");

    // Nothing was bought, so going back has to undo the preview: the original front shows again
    // and Carenagem is hidden.
    oficina->Voltar();
    world.Frame(0.02f);
    EXPECT_TRUE(Captions(ui->oficina.contentPecas).empty());
    EXPECT_TRUE(oficina->listaDeTroca.empty());
    EXPECT_TRUE(parts->frentes[0].pecas->activeSelf());
    EXPECT_FALSE(parts->frentes[1].pecas->activeSelf());
    EXPECT_FALSE(ui->oficina.btnComprar->activeSelf());
    EXPECT_EQ(ui->oficina.txtTitle->text, "Oficina");
}

TEST_F(WorkshopTest, thePaintScreenOffersOnlyThePartsShownOnTheBike) {
    Open();
    oficina->setTipo("Pinturas");
    EXPECT_TRUE(ui->oficina.panelColorPicker->activeSelf());
    EXPECT_EQ(Captions(ui->oficina.contentPecas), (std::vector<std::string>{"Tanque"}));
}

TEST_F(WorkshopTest, theMirrorSlidersTurnTheLeftMirrorWithThemAndTheRightOneAgainstThem) {
    // The angles are set before opening, because opening copies them to the sliders. The right
    // mirror's are negated both ways: 12 shows as -12, and a slider moved to 30 gives -30. The
    // left mirror takes 30 as 30.
    parts->direito_rotY = 12.0f;
    parts->direito_rotZ = -7.0f;
    Open();
    EXPECT_EQ(ui->oficina.D_rot_Y->value(), -12.0f);
    world.Frame(0.02f);
    EXPECT_EQ(parts->direito_rotY, 12.0f);  // nothing moved, nothing changes
    EXPECT_EQ(parts->direito_rotZ, -7.0f);

    oficina->setTipo(" Retrovisores Esquerdo");
    ui->oficina.E_rot_Y->SetValue(30.0f);
    world.Frame(0.02f);
    EXPECT_EQ(parts->esquerdo_rotY, 30.0f);
    oficina->Voltar();
    oficina->setTipo("Retrovisores Direito");
    ui->oficina.D_rot_Y->SetValue(30.0f);
    world.Frame(0.02f);
    EXPECT_EQ(parts->direito_rotY, -30.0f);
    EXPECT_EQ(parts->direito_rotZ, -7.0f);
    EXPECT_EQ(parts->esquerdo_rotY, 30.0f);
}

TEST_F(WorkshopTest, leavingReleasesTheBikeWhereTheTurntableTurnedIt) {
    Open();
    world.input.SetAxis("Mouse X", 1.0f);
    world.Frame(0.02f);  // the drag is read from the next frame on
    Stay(motoCollider);
    world.input.SetAxis("Mouse X", 0.0f);
    // No frame runs between reading this pose and Sair, so a difference afterwards can only come
    // from leaving. The check that the heading turned by more than a degree keeps the later
    // comparison from passing on a motorcycle that never turned.
    const Vector3 at = moto->transform().position();
    const Quaternion heading = moto->transform().rotation();
    EXPECT_GT(Quaternion::Angle(heading, Quaternion::identity()), 1.0f);
    oficina->Sair();
    EXPECT_FALSE(oficina->naOficina);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_EQ(moto->transform().parent(), nullptr);
    EXPECT_LT(Vector3::Distance(moto->transform().position(), at), 1e-4f);
    EXPECT_LT(Quaternion::Angle(moto->transform().rotation(), heading), 0.01f);
    EXPECT_TRUE(ui->controles.controlesMoto->activeSelf());
    EXPECT_FALSE(ui->controles.controlePlayer->activeSelf());
    EXPECT_FALSE(camera->activeSelf());
    world.Frame(0.02f);
    EXPECT_TRUE(Captions(ui->oficina.contentTipo).empty());
    EXPECT_TRUE(oficina->listaDeModificacoes.empty());
}

TEST_F(WorkshopTest, leavingFromAnItemScreenKeepsNoItemOfTheBike) {
    Open();
    oficina->setTipo("Frentes");
    // Leaves without Voltar, so Sair itself has to empty the item list and remove its buttons.
    oficina->Sair();
    world.Frame(0.02f);
    EXPECT_TRUE(oficina->listaDeTroca.empty());
    EXPECT_TRUE(Captions(ui->oficina.contentPecas).empty());
}

TEST_F(WorkshopTest, anAngleBeyondTheSlidersRangeSurvivesEnteringAndLeaving) {
    // Both angles lie beyond the sliders' limit of 90. Copying a value held to that range back
    // into the part would turn 120 into 90, so an angle may change only when its slider is moved.
    parts->esquerdo_rotZ = 120.0f;
    parts->direito_rotY = 150.0f;  // its slider shows -150
    Open();
    world.Frame(0.02f);
    oficina->Sair();
    EXPECT_EQ(parts->esquerdo_rotZ, 120.0f);
    EXPECT_EQ(parts->direito_rotY, 150.0f);
}
