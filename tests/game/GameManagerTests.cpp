/*
 * Drives the game manager in a small hand-built scene and checks its effect on the objects around
 * it: the rider's body and helmets, the phone button, the place buttons and popup, the minimap,
 * the saving notice and the first-time flag. The fixture enters its objects in the Interface
 * registry, stores a body id and runs one frame, which lets the manager do its starting work. A
 * test then calls a manager method or moves the clock on, and reads the outcome through the plain
 * pointers kept by the fixture. Those pointers are usable only while the fixture's world and the
 * object itself exist.
 */
#include <gtest/gtest.h>

#include <string>

#include "../platform/TempDir.h"
#include "bike/BikeController.h"
#include "engine/animation/Animator.h"
#include "engine/loop/World.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/DATA.h"
#include "game/GameManager.h"
#include "game/Interface.h"
#include "game/MensagemUniversal.h"
#include "save/CloudVariables.h"

using namespace engine;

namespace {

// A body template: a root tagged "Person" with a skeleton root, a head bone and a marker naming it.
Prefab Body(const std::string& name) {
    // The name is captured by value because the prefab keeps this function after Body has
    // returned. The root, Hips, Head depth matters: HeadOfHelmets climbs exactly that many parents
    // to find the body's name.
    return Prefab{name, [name](Scene& s, Transform* parent) {
                      Object* root = s.CreateObject(name, parent);
                      root->tag = "Person";
                      Object* skel = s.CreateObject("Hips", &root->transform());
                      skel->tag = "Esqueleto";
                      Object* head = s.CreateObject("Head", &skel->transform());
                      head->tag = "Head";
                      // The head is 1.6 above the hips, so a helmet holder left at the body's root
                      // would stand in a visibly different place from one on the head.
                      head->transform().SetLocalPosition({0.0f, 1.6f, 0.0f});
                      return root;
                  }};
}

// The game scene's registry, popup, a walking rider with an animator and a helmet holder, the
// phone button, the four place buttons and a motorcycle.
class GameManagerTest : public ::testing::Test {
public:
    // The scene callback fills the pointer members, so code after BuildScene can already use them.
    // The store gets its path from dir, which therefore has to be declared before it.
    GameManagerTest() : settings(dir / "settings.json") {
        world.BuildScene("game", [this](Scene& s) {
            Object* sys = s.CreateObject("Sistemas");
            cv = sys->AddComponent<Save::CloudVariables>();
            data = sys->AddComponent<DATA>();
            data->settings = &settings;
            // Two bodies with different avatar names, F and M, let a test tell which entry was
            // used from the body's name and from the animator's avatar.
            data->personagems = {Personagem{0, Body("Feminino"), Avatar::Humanoid("F"), "F"},
                                 Personagem{1, Body("Masculino"), Avatar::Humanoid("M"), "M"}};
            ui = sys->AddComponent<Interface>();
            msg = sys->AddComponent<MensagemUniversal>();
            popup = s.CreateObject("Popup");
            popupText = s.CreateObject("Texto", &popup->transform())->AddComponent<Text>();
            // The popup starts hidden, so a test that later finds it active knows that a message
            // was shown.
            popup->SetActive(false);
            ui->msgUniversalUI.ObjetoMensagem = Ref<Object>(popup);
            ui->msgUniversalUI.TextoMensagem = Ref<Text>(popupText);
            player = s.CreateObject("Player");
            player->tag = "Player";
            // A place away from the origin makes a body that was left at zero fail the position
            // check.
            player->transform().SetPosition({10.0f, 0.0f, 5.0f});
            animator = player->AddComponent<Animator>();
            ui->componentes.player = Ref<Transform>(&player->transform());
            helmets = s.CreateObject("capacetes", &player->transform());
            // Makes an object that starts inactive, for the things the manager is expected to
            // reveal. The phone button does not use it because it starts visible.
            auto hidden = [&s](const char* name) {
                Object* o = s.CreateObject(name);
                o->SetActive(false);
                return o;
            };
            // The inner assignment keeps the raw pointer for the tests while the registry receives
            // a reference to the same object.
            ui->controles.btnCelular = Ref<Object>(phone = s.CreateObject("btnCelular"));
            ui->postoDeGasolina.btnEntrar = Ref<Object>(gasButton = hidden("btnEntrarPosto"));
            ui->casa.panelEntrar = Ref<Object>(housePanel = hidden("panelEntrar"));
            ui->hospitalUI.btn_entrarHospital = Ref<Object>(hospitalButton = hidden("btn_entrarHospital"));
            ui->barraquinhaDeLancheUI.btnEntrarBarraquinhaDeLanche =
                Ref<Object>(snackButton = hidden("btnLanche"));
            ui->componentes.miniMap = Ref<Object>(miniMap = hidden("miniMap"));
            saveText = s.CreateObject("txtSave")->AddComponent<Text>();
            // The notice is switched through the text component's enabled flag, not through its
            // object's active flag, so the tests read enabled() here and activeSelf() for the
            // buttons.
            saveText->SetEnabled(false);
            ui->componentes.txtSave = Ref<Text>(saveText);
            bike = s.CreateObject("Moto")->AddComponent<BikeController>();
            Object* gm = s.CreateObject("GameManager");
            manager = gm->AddComponent<GameManager>();
            manager->capacetes = Ref<Transform>(&helmets->transform());
            manager->settings = &settings;
        });
        // The id has to be in the record before the first frame, since that frame places the body.
        // With 1 stored here the start must give Masculino.
        cv->dadosSaves.dadosPlayer.IdPersonagem = 1;
        world.Frame(0.0f);
    }
    // Advances in steps of 0.05 s, so one second takes about 20 frames. The small margin keeps
    // rounding in the summed time from costing an extra frame: a clock at 0.99999 already counts
    // as having reached 1.0.
    void RunUntil(float t) {
        while (world.time.time() < t - 1e-4f) world.Frame(0.05f);
    }
    // Climbs from the holder to the head, then the hips, then the body's root, and gives the
    // root's name. A holder with no parent, or with a chain too short, gives an empty string
    // instead of following a null pointer.
    std::string HeadOfHelmets() const {
        const Transform* p = helmets->transform().parent();
        const Transform* body = p ? p->parent() ? p->parent()->parent() : nullptr : nullptr;
        return body ? body->gameObject().name : std::string();
    }

    // Members are built in this order and destroyed in reverse. The folder therefore exists before
    // the store that lives in it, and the world goes before the store that its components point
    // to.
    TempDir dir;
    SettingsStore settings;
    World world;
    Save::CloudVariables* cv = nullptr;
    DATA* data = nullptr;
    Interface* ui = nullptr;
    MensagemUniversal* msg = nullptr;
    Object* popup = nullptr;
    Text* popupText = nullptr;
    Object* player = nullptr;
    Animator* animator = nullptr;
    Object* helmets = nullptr;
    Object *phone = nullptr, *gasButton = nullptr, *housePanel = nullptr, *hospitalButton = nullptr,
           *snackButton = nullptr, *miniMap = nullptr;
    Text* saveText = nullptr;
    BikeController* bike = nullptr;
    GameManager* manager = nullptr;
};

}  // namespace

// Nothing is called here: the body was placed by the frame that the fixture's constructor ran.
TEST_F(GameManagerTest, theStartPlacesTheSavedBodyWithTheHelmetsOnItsHead) {
    ASSERT_TRUE(ui->componentes.malhaPersonagem);
    EXPECT_EQ(ui->componentes.malhaPersonagem->gameObject().name, "Masculino");
    EXPECT_EQ(ui->componentes.malhaPersonagem->position(), player->transform().position());
    EXPECT_EQ(helmets->transform().parent()->gameObject().tag, "Head");
    EXPECT_EQ(HeadOfHelmets(), "Masculino");
    // A zero offset from the head shows that the holder was moved onto it and did not keep an old
    // offset.
    EXPECT_EQ(helmets->transform().localPosition(), Vector3(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(manager->esqueleto);
    EXPECT_EQ(manager->esqueleto->gameObject().tag, "Esqueleto");
    ASSERT_TRUE(animator->avatar());
    EXPECT_EQ(animator->avatar()->name, "M");
}

// The helmet holder hangs under the head of the body being replaced, so it must be moved to the
// new head before the old body is destroyed, or it would go with it. The first two changes happen
// with no frame between them, when the earlier bodies may still be in the scene.
TEST_F(GameManagerTest, twoBodyChangesKeepTheHelmetHolderAliveOnTheNewHead) {
    manager->InstanciarPersonagem(0);
    manager->InstanciarPersonagem(1);
    world.Frame(0.02f);
    manager->InstanciarPersonagem(0);
    world.Frame(0.02f);
    ASSERT_FALSE(helmets->destroyed());
    EXPECT_EQ(HeadOfHelmets(), "Feminino");
    // A single tagged root after the frame shows that the replaced bodies are gone.
    EXPECT_EQ(world.scene().FindObjectsWithTag("Person").size(), 1u);
    EXPECT_EQ(manager->esqueleto->parent()->gameObject().name, "Feminino");
    EXPECT_EQ(animator->avatar()->name, "F");
    // The animator's bones are the new body's, not those of the body destroyed this frame.
    manager->InstanciarPersonagem(1);
    Transform* head = animator->GetBoneTransform(HumanBodyBones::Head);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->parent()->parent()->gameObject().name, "Masculino");
    EXPECT_EQ(head, helmets->transform().parent());
}

// No entry has id 99, so the default id 0 decides. The start placed Masculino, so finding Feminino
// proves that the call did replace the body.
TEST_F(GameManagerTest, anUnknownBodyIdStillPlacesABody) {
    cv->dadosSaves.dadosPlayer.IdDefault = 0;
    manager->InstanciarPersonagem(99);
    world.Frame(0.02f);
    EXPECT_EQ(ui->componentes.malhaPersonagem->gameObject().name, "Feminino");
    EXPECT_EQ(HeadOfHelmets(), "Feminino");
}

// The limit itself still shows the button: 10.0 keeps it and 10.1 hides it. Speed counts only
// while riding, so 50 on foot leaves it visible. The third case also checks that a hidden button
// comes back.
TEST_F(GameManagerTest, thePhoneButtonHidesOnlyWhenRidingFasterThanTenKmh) {
    struct Case {
        bool naMoto;
        float speed;
        bool shown;
    } cases[] = {{true, 10.0f, true},
                 {true, 10.1f, false},
                 {true, 0.0f, true},
                 {false, 50.0f, true},
                 {true, 80.0f, false}};
    for (const Case& c : cases) {
        bike->naMoto = c.naMoto;
        bike->bikeSpeed = c.speed;
        // Gives the manager a full second of frames to notice the new speed before the button is
        // read.
        RunUntil(world.time.time() + 1.0f);
        EXPECT_EQ(phone->activeSelf(), c.shown) << c.naMoto << " " << c.speed;
    }
}

// The fuel station works the opposite way to the other places: the motorcycle gets the button and
// the walker gets the message. At the house, hospital and snack stall the walker gets the button.
TEST_F(GameManagerTest, placesShowTheirButtonsOrTheExactMessage) {
    struct Case {
        const char* quem;
        const char* lugar;
        Object* GameManagerTest::*button;  // null: the static message
        const char* text;
    } cases[] = {
        {"Player", "PostoDeGasolina", nullptr,
         "É necessario um veiculo para ser abastecido. \n Use o aplicativo de reboque no celular para trazer "
         "seu "
         "veiculo até voce."},
        {"Moto", "PostoDeGasolina", &GameManagerTest::gasButton, nullptr},
        {"Player", "Casa", &GameManagerTest::housePanel, nullptr},
        {"Moto", "Casa", nullptr,
         "Não é possivel entrar em casa com o veiculo. \n Desça do veiuclo para entrar em casa."},
        {"Player", "Hospital", &GameManagerTest::hospitalButton, nullptr},
        {"Moto", "Hospital", nullptr,
         "Não é possivel entrar no hospital com o veiculo. \n Desça do veiculo para entrar no hospital."},
        {"Player", "BarraquinhaDeLanche", &GameManagerTest::snackButton, nullptr},
        {"Moto", "BarraquinhaDeLanche", nullptr, "Desça do veiculo para lanchar."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.quem) + " at " + c.lugar);
        manager->InteracaoPersonagem(c.quem, c.lugar, "Enter");
        if (c.button) {
            // The table holds pointers to fixture members, and each is resolved on this test
            // object to reach the real button.
            EXPECT_TRUE((this->*c.button)->activeSelf());
            EXPECT_FALSE(popup->activeSelf());
            manager->InteracaoPersonagem(c.quem, c.lugar, "Enter");  // twice: stays shown
            EXPECT_TRUE((this->*c.button)->activeSelf());
        } else {
            EXPECT_TRUE(popup->activeSelf());
            // The whole text is compared, so spaces, line breaks and the spelling in the table
            // must match the game's text exactly.
            EXPECT_EQ(popupText->text, c.text);
        }
        // Leaving hides what entering showed, which also returns the scene to its hidden state for
        // the next row.
        manager->InteracaoPersonagem(c.quem, c.lugar, "Exit");
        if (c.button) EXPECT_FALSE((this->*c.button)->activeSelf());
        else EXPECT_FALSE(popup->activeSelf());
    }
}

// Tags and actions are matched with their exact case: "postodegasolina" and "enter" do nothing.
// Each row spoils one part of a call, by an unknown action, visitor or place.
TEST_F(GameManagerTest, otherTagsActionsAndCollidersAreIgnored) {
    const char* calls[][3] = {{"Player", "postodegasolina", "Enter"},
                              {"Moto", "PostoDeGasolina", "Stay"},
                              {"Carro", "PostoDeGasolina", "Enter"},
                              {"Player", "Oficina", "Enter"},
                              {"Player", "Casa", "enter"}};
    for (auto& c : calls) manager->InteracaoPersonagem(c[0], c[1], c[2]);
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_FALSE(gasButton->activeSelf());
    EXPECT_FALSE(housePanel->activeSelf());
}

TEST_F(GameManagerTest, theMinimapFollowsItsToggle) {
    Toggle* t = world.CreateObject("toggleMiniMap")->AddComponent<Toggle>();
    for (bool on : {true, false, true}) {
        // Set without notifying, so that only the direct call below can change the minimap.
        t->SetIsOnWithoutNotify(on);
        manager->AtivarDesativarMiniMap(*t);
        EXPECT_EQ(miniMap->activeSelf(), on);
    }
}

// Saves at 0, 3 and about 5.1 s each start their own five-second wait. The first wait ends at 5
// and hides the notice, the third save shows it again, and the second wait hides it at 8, well
// before the third would end at about 10.1.
TEST_F(GameManagerTest, eachSaveShowsTheNoticeForFiveSecondsOfItsOwn) {
    const float t0 = world.time.time();
    manager->Save();
    EXPECT_TRUE(saveText->enabled());
    RunUntil(t0 + 3.0f);
    manager->Save();
    RunUntil(t0 + 4.9f);
    EXPECT_TRUE(saveText->enabled());
    RunUntil(t0 + 5.1f);
    EXPECT_FALSE(saveText->enabled());  // the first run ends while the second still waits
    manager->Save();
    EXPECT_TRUE(saveText->enabled());
    RunUntil(t0 + 8.2f);
    EXPECT_FALSE(saveText->enabled());  // the second run's end hides it; runs are not cancelled
}

// The scene has already started, so Load is called by hand after the flag is set to 1. The
// tutorial is hidden beforehand, so its showing must come from that call.
TEST_F(GameManagerTest, theFirstGameClearsIsFirstTimeAndShowsTheTutorial) {
    Object* tutorial = world.CreateObject("tutorial");
    tutorial->SetActive(false);
    ui->componentes.tutorialObjeto = Ref<Object>(tutorial);
    settings.SetInt("IsFirstTime", 1);
    manager->Load();
    EXPECT_EQ(settings.GetInt("IsFirstTime"), 0);
    EXPECT_TRUE(tutorial->activeSelf());
}
