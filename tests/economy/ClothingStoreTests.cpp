/*
 * Drives the clothing store, its wardrobe, the door that leads to them and the rider's clothing
 * materials in a small scene. In the store, setId previews an item on the rider, comprar charges
 * the balance and marks the item owned and worn, and sair puts the worn look back. These parts
 * meet in the shared Interface and the player's record, where the tests read many of the results.
 * The door's trigger has to run before the store opens, because it hands over the pivot and camera
 * used inside.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/CoinSystem_Save.h"
#include "economy/Entrar_na_LojaRoupa.h"
#include "economy/LojaDeRoupa.h"
#include "economy/SaveInformacoesPlayer.h"
#include "engine/loop/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/text/Culture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/Descricao.h"
#include "game/Interface.h"
#include "game/MensagemUniversal.h"
#include "save/CloudVariables.h"

using namespace engine;

namespace {

// The three shirts differ in red (0.5, 0.9 and 0.1), and so do the two helmets (0.9 and 0.8),
// which lets the tests tell a look by that channel alone.
const Color kRoxa{0.5f, 0.2f, 0.6f, 1}, kBranca{0.9f, 0.9f, 0.9f, 1}, kPreta{0.1f, 0.1f, 0.1f, 1};
const Color kVermelho{0.8f, 0.1f, 0.1f, 1}, kAzul{0.1f, 0.2f, 0.8f, 1};

Roupas Item(int id, const char* nome, float valor, bool comprado, Color cor) {
    Roupas r;
    r.id = id, r.nome = nome, r.valor = valor, r.comprado = comprado, r.texture = cor;
    return r;
}

// A dressing room on its own: the record, the registry with the store's widgets and the popup, the
// wallet (its saves counted), the rider's clothes, the store with three shirts (the first owned),
// four pairs of shoes for sale and two helmets on the rider's head, a rider on foot with a body,
// and a turntable with its camera.
class ClothingStoreTest : public ::testing::Test {
protected:
    // Prices are written in the current culture, so pt_BR is set before the scene is built and
    // "50,00" can be expected. The setting outlives the fixture unless the destructor resets it.
    ClothingStoreTest() {
        Culture::SetCurrent(Culture::FromLocaleName("pt_BR.UTF-8"));
        world.BuildScene("game", [this](Scene& s) {
            Object* sys = s.CreateObject("Sistemas");
            cv = sys->AddComponent<Save::CloudVariables>();
            ui = sys->AddComponent<Interface>();
            sys->AddComponent<MensagemUniversal>();
            popup = s.CreateObject("popup");
            // The popup and the notice start hidden, so finding one active means that the code
            // under test showed it.
            popup->SetActive(false);
            ui->msgUniversalUI.ObjetoMensagem = Ref<Object>(popup);
            ui->msgUniversalUI.TextoMensagem = Ref<Text>(s.CreateObject("texto")->AddComponent<Text>());
            notice = s.CreateObject("VombroCoinInsuficiente");
            notice->SetActive(false);
            ui->vombroCoinUI.VombroCoinInsuficiente = Ref<Object>(notice);
            wallet = sys->AddComponent<CoinSystem_Save>();
            // The comma counts the save and then returns true, so the wallet sees a save that
            // succeeded.
            wallet->save = [this] { return ++saves, true; };
            clothes = sys->AddComponent<SaveInformacoesPlayer>();
            loja = sys->AddComponent<LojaDeRoupa>();
            Build(s);
        });
        world.Frame(0.0f);
        RunFor(0.3f);  // the worn clothes go on 0.2 s in
    }
    ~ClothingStoreTest() override { Culture::ResetCurrent(); }

    void Build(Scene& s) {
        // Id and list position agree here, and the record starts with IdCamisa 0, so the purple
        // shirt is both owned and worn.
        loja->camisas = {Item(0, "Roxa", 0, true, kRoxa), Item(1, "Branca", 50, false, kBranca),
                         Item(2, "Preta", 80, false, kPreta)};
        for (int i = 0; i < 4; ++i)
            loja->sapatos.push_back(Item(i, ("Sapato " + std::to_string(i)).c_str(), 10, false, kPreta));
        for (int i = 0; i < 2; ++i) {
            Capacetes c;
            // The prices are 0 and 100, so helmet 1 shares its id with the white shirt but costs
            // 100 instead of 50.
            c.id = i, c.nome = "Capacete " + std::to_string(i), c.valor = 100.0f * static_cast<float>(i);
            c.comprado = i == 0;
            c.texture = i == 0 ? kBranca : kVermelho;
            c.capaceteObjeto = Ref<Object>(s.CreateObject(c.nome));
            loja->capacetes.push_back(c);
        }
        // Template for one list row, with a button and a Descricao whose Nome text is a child of
        // the row. The row is 30 high, while the lists count 33 for each.
        loja->botaoModelo = Prefab{"linha", [](Scene& sc, Transform* parent) {
                                       Object* row = sc.CreateObject("linha", parent);
                                       row->AddComponent<RectTransform>()->sizeDelta = {300, 30};
                                       row->AddComponent<Button>();
                                       row->AddComponent<Descricao>()->Nome = Ref<Text>(
                                           sc.CreateObject("nome", &row->transform())->AddComponent<Text>());
                                       return row;
                                   }};
        Object* canvas = s.CreateObject("canvas");
        canvas->AddComponent<RectTransform>()->Stretch();
        for (auto field : {&LojaDeRoupa::contentPanelCamisa, &LojaDeRoupa::contentPanelShort,
                           &LojaDeRoupa::contentPanelSapato, &LojaDeRoupa::contentPanelCapacete})
            loja->*field = Ref<RectTransform>(
                s.CreateObject("content", &canvas->transform())->AddComponent<RectTransform>());
        Object* buy = s.CreateObject("btnComprar", &canvas->transform());
        buy->SetActive(false);
        ui->lojaDeRoupa.btnComprar = Ref<RectTransform>(buy->AddComponent<RectTransform>());
        ui->lojaDeRoupa.txtBtnComprar = Ref<Text>(s.CreateObject("preco")->AddComponent<Text>());
        empty = s.CreateObject("objetoMensagem");
        empty->SetActive(false);
        ui->lojaDeRoupa.objetoMensagem = Ref<Object>(empty);
        ui->lojaDeRoupa.vombroCoin = Ref<Object>(s.CreateObject("vombroCoin"));
        ui->lojaDeRoupa.buttonEntrar = Ref<Object>(s.CreateObject("buttonEntrar"));
        ui->lojaDeRoupa.buttonEntrar->SetActive(false);
        ui->controles.controlePlayer = Ref<Object>(s.CreateObject("controlePlayer"));

        rider = s.CreateObject("Player");
        rider->tag = "Player";
        // This lies outside the door's box, which reaches 2 from its centre in x and z, so the
        // tests decide when he enters by calling the trigger handlers themselves.
        rider->transform().SetPosition({5, 0, 5});
        rider->AddComponent<Rigidbody>();
        riderCollider = rider->AddComponent<BoxCollider>();
        ui->componentes.player = Ref<Transform>(&rider->transform());
        Object* moto = s.CreateObject("Moto");
        moto->tag = "Moto";
        motoCollider = moto->AddComponent<BoxCollider>();

        Object* door = s.CreateObject("Porta");
        door->AddComponent<BoxCollider>(Vector3{4, 3, 4})->SetTrigger(true);
        entrance = door->AddComponent<Entrar_na_LojaRoupa>();
        pivot = s.CreateObject("Pivo");
        pivot->transform().SetPosition({20, 0, 0});
        camera = s.CreateObject("Camera");
        camera->SetActive(false);
        entrance->pivo = Ref<Transform>(&pivot->transform());
        entrance->camera = Ref<Object>(camera);
    }

    void RunFor(float seconds) {
        // Steps of 0.02 s make 15 frames of 0.3 s. The 1e-4 keeps a rounding error in the summed
        // time from adding one more.
        const float end = world.time.time() + seconds;
        while (world.time.time() < end - 1e-4f) world.Frame(0.02f);
    }
    Save::DadosPlayer& player() { return cv->dadosSaves.dadosPlayer; }
    bool Shown(const Ref<Object>& o) { return o && o->activeSelf(); }
    bool BuyShown() { return ui->lojaDeRoupa.btnComprar->gameObject().activeSelf(); }
    // Text left over from a popup that has closed is not reported, since an inactive popup gives
    // an empty string.
    std::string Message() { return popup->activeSelf() ? ui->msgUniversalUI.TextoMensagem->text : ""; }
    Color Shirt() { return clothes->materialCamisa->color; }
    // The rider walks into the store's door and presses its enter button.
    void EnterStore(int loja_ = 1) {
        entrance->OnTriggerEnter(*riderCollider);
        loja_ == 1 ? loja->AbrirLoja() : loja->AbrirGuardaRoupa();
    }

    // Holds the scene that the raw pointers below lead into; the fixture doesn't own or delete
    // those objects.
    World world;
    Save::CloudVariables* cv = nullptr;
    Interface* ui = nullptr;
    Object *popup = nullptr, *notice = nullptr, *empty = nullptr, *rider = nullptr, *pivot = nullptr,
           *camera = nullptr;
    BoxCollider *riderCollider = nullptr, *motoCollider = nullptr;
    CoinSystem_Save* wallet = nullptr;
    SaveInformacoesPlayer* clothes = nullptr;
    LojaDeRoupa* loja = nullptr;
    Entrar_na_LojaRoupa* entrance = nullptr;
    int saves = 0;
};

}  // namespace

TEST_F(ClothingStoreTest, aShirtForExactlyTheBalanceIsPaidOnceDeliveredAndWornAndASecondPressChargesNothing) {
    player().VombroCoin = 50;
    EnterStore();
    loja->setId(1);
    EXPECT_TRUE(BuyShown());
    EXPECT_EQ(ui->lojaDeRoupa.txtBtnComprar->text, "50,00");
    EXPECT_EQ(Shirt().r, kBranca.r) << "the preview is on the rider";
    loja->comprar();
    EXPECT_FLOAT_EQ(player().VombroCoin, 0.0f);
    EXPECT_TRUE(loja->camisas[1].comprado);
    EXPECT_EQ(player().IdCamisa, 1);
    EXPECT_EQ(Message(), "Comprado com sucesso, o item foi entregue na sua casa.");
    EXPECT_FALSE(BuyShown());
    // Pressed again first without a new choice, then after choosing the same shirt anew; both must
    // leave the balance at 0.
    loja->comprar();
    loja->setId(1);  // the row is still listed until the lists are refreshed
    loja->comprar();
    EXPECT_FLOAT_EQ(player().VombroCoin, 0.0f) << "an owned item is never charged again";
    EXPECT_FALSE(notice->activeSelf());
    // The save comes some time after comprar, so the clock has to run before it can be counted.
    RunFor(0.5f);
    EXPECT_EQ(saves, 1) << "one expense, one delayed save";
}

TEST_F(ClothingStoreTest, shortOfMoneyTheNoticeShowsAndNothingChanges) {
    player().VombroCoin = 49.99f;
    EnterStore();
    loja->setId(1);
    loja->comprar();
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_FLOAT_EQ(player().VombroCoin, 49.99f);
    EXPECT_FALSE(loja->camisas[1].comprado);
    EXPECT_EQ(player().IdCamisa, 0);
}

// The tabs call setTipo alone or through the store's tab handler; either way the buy button
// charges and delivers the item that was chosen, in the category it was chosen in.
TEST_F(ClothingStoreTest, aTabSwitchNeverChargesOneCategorysPriceForTheSameIdOfAnother) {
    player().VombroCoin = 500;
    EnterStore();
    loja->setId(1);  // the white shirt, 50
    // setTipo alone changes the tab but keeps the shirt chosen, so 500 - 50 leaves 450; taking the
    // price of helmet 1 would leave 400.
    loja->setTipo("Capacete");
    loja->comprar();
    EXPECT_FLOAT_EQ(player().VombroCoin, 450.0f);
    EXPECT_TRUE(loja->camisas[1].comprado);
    EXPECT_FALSE(loja->capacetes[1].comprado) << "helmet 1 costs 100 and was not chosen";
    EXPECT_EQ(player().IdCapacete, 0);

    loja->EscolherTipo("Camisa");
    loja->setId(2);  // the black shirt, 80
    // EscolherTipo, unlike setTipo, drops the choice and puts the worn look back, so the balance
    // stays at 450 instead of falling by 80 to 370.
    loja->EscolherTipo("Capacete");
    EXPECT_FALSE(BuyShown());
    loja->comprar();
    EXPECT_FLOAT_EQ(player().VombroCoin, 450.0f) << "the tab put the preview back: nothing is chosen";
    EXPECT_FALSE(loja->camisas[2].comprado);
    EXPECT_EQ(Shirt().r, kBranca.r) << "the worn shirt is back on";
}

TEST_F(ClothingStoreTest, theStoreListsWhatIsForSaleAndTheWardrobeWhatIsOwnedInRowsOf33) {
    // In the store two unowned shirts make 2 x 33 = 66 and four pairs of shoes 4 x 33 = 132. In
    // the wardrobe the one owned shirt makes 33 and the shoes 0.
    struct Case {
        int loja;
        float shirtsHeight, shoesHeight;
        bool shoesEmpty;
    } cases[] = {{1, 66, 132, false}, {0, 33, 0, true}};
    for (const Case& c : cases) {
        EnterStore(c.loja);
        EXPECT_FLOAT_EQ(loja->contentPanelCamisa->sizeDelta.y, c.shirtsHeight) << c.loja;
        EXPECT_FLOAT_EQ(loja->contentPanelSapato->sizeDelta.y, c.shoesHeight) << c.loja;
        EXPECT_EQ(Shown(ui->lojaDeRoupa.vombroCoin), c.loja == 1);
        loja->EscolherTipo("Sapato");
        // The empty notice follows the tab on view: in the wardrobe it shows for the shoes and
        // goes again for the shirts.
        EXPECT_EQ(empty->activeSelf(), c.shoesEmpty) << c.loja;
        loja->EscolherTipo("Camisa");
        EXPECT_FALSE(empty->activeSelf()) << c.loja;
        loja->sair();
        EXPECT_FLOAT_EQ(loja->contentPanelSapato->sizeDelta.y, 132.0f) << "leaving shows every row again";
    }
}

TEST_F(ClothingStoreTest, inTheWardrobeChoosingAnOwnedShirtWearsItWithoutPaying) {
    loja->camisas[2].comprado = true;
    player().VombroCoin = 10;
    EnterStore(0);
    // In the wardrobe setId writes the record at once, without comprar, whereas in the store it is
    // only a preview.
    loja->setId(2);
    EXPECT_EQ(player().IdCamisa, 2);
    EXPECT_FALSE(BuyShown());
    EXPECT_FLOAT_EQ(player().VombroCoin, 10.0f);
    loja->sair();
    EXPECT_EQ(Shirt().r, kPreta.r) << "what was chosen in the wardrobe stays on";
}

TEST_F(ClothingStoreTest, leavingPutsTheWornLookBackOverAnUnpaidPreviewAndTheRiderBackOnFoot) {
    EnterStore();
    EXPECT_EQ(rider->transform().parent(), &pivot->transform());
    EXPECT_TRUE(camera->activeSelf());
    EXPECT_FALSE(Shown(ui->controles.controlePlayer));
    loja->setId(2);
    // The change of tab puts the shirt back and the next line previews a helmet, so sair meets a
    // preview in a category other than the first one touched.
    loja->EscolherTipo("Capacete");
    loja->setId(1);
    EXPECT_TRUE(loja->capacetes[1].capaceteObjeto->activeSelf());
    EXPECT_FALSE(loja->capacetes[0].capaceteObjeto->activeSelf());
    loja->sair();
    EXPECT_EQ(Shirt().r, kRoxa.r);
    EXPECT_EQ(clothes->materialCapacete->color.r, kBranca.r);
    EXPECT_FALSE(loja->capacetes[1].capaceteObjeto->activeSelf());
    EXPECT_TRUE(loja->capacetes[0].capaceteObjeto->activeSelf()) << "the worn helmet is back on his head";
    EXPECT_EQ(rider->transform().parent(), nullptr);
    EXPECT_FALSE(camera->activeSelf());
    EXPECT_TRUE(Shown(ui->controles.controlePlayer));
    // A body left kinematic would no longer answer to forces or gravity once he is back on foot.
    EXPECT_FALSE(rider->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_EQ(player().IdCamisa, 0);
    EXPECT_EQ(player().IdCapacete, 0);
}

// A record from a longer catalogue (or a broken one) holds ids no item has.
TEST_F(ClothingStoreTest, aWornIdPastTheCatalogueNeverReachesPastTheList) {
    // One id lies past the end of the three shirts and the other below zero, so both ends of the
    // range are tried.
    player().IdCamisa = 99;
    player().IdCapacete = -3;
    EnterStore();
    loja->setId(2);
    loja->setpadrao();
    loja->EscolherTipo("Capacete");
    loja->setId(1);
    loja->sair();
    loja->LigarCapacete(true);
    // The preview of shirt 2 finds no worn shirt to replace it, so its red of 0.1 remains, and
    // without a valid helmet id no helmet object is left showing.
    EXPECT_EQ(Shirt().r, kPreta.r) << "no worn shirt to put back: the last look stays";
    for (const Capacetes& c : loja->capacetes) EXPECT_FALSE(c.capaceteObjeto->activeSelf());
}

TEST_F(ClothingStoreTest, theHelmetToggleShowsTheOwnedHelmetAndWithoutOneSaysWhereToBuyIt) {
    loja->LigarCapacete(false);
    EXPECT_FALSE(loja->capacetes[0].capaceteObjeto->activeSelf());
    loja->LigarCapacete(true);
    EXPECT_TRUE(loja->capacetes[0].capaceteObjeto->activeSelf());
    EXPECT_EQ(Message(), "");
    // The worn id is still 0 but that helmet is no longer owned, so the toggle has to look at
    // comprado and not at the id alone.
    loja->capacetes[0].comprado = false;
    loja->LigarCapacete(true);
    EXPECT_FALSE(loja->capacetes[0].capaceteObjeto->activeSelf());
    EXPECT_EQ(Message(), "Você não possui capacetes, vá até uma loja de roupas para comprar.");
}

TEST_F(ClothingStoreTest, theDoorTakesTheRiderOnFootAndTurnsTheMotorcycleAwayWithALastingMessage) {
    // The door judges by the collider it is given: the motorcycle's brings the message and no
    // button, the rider's brings the button.
    entrance->OnTriggerEnter(*motoCollider);
    EXPECT_EQ(Message(),
              "Não é possivel entrar na loja de roupa com o veiculo. \n Desça do veiuclo para entrar na loja "
              "de roupa.");
    EXPECT_FALSE(Shown(ui->lojaDeRoupa.buttonEntrar));
    entrance->OnTriggerExit(*motoCollider);
    EXPECT_EQ(Message(), "");
    entrance->OnTriggerEnter(*riderCollider);
    EXPECT_TRUE(Shown(ui->lojaDeRoupa.buttonEntrar));
    // The door writes its own pivot and camera into the Interface, which is how they reach the
    // store; the fixture gives the store no link to the door.
    EXPECT_EQ(ui->lojaDeRoupa.pivotRoupa.get(), &pivot->transform());
    EXPECT_EQ(ui->lojaDeRoupa.cameraRoupa.get(), camera);
    loja->AbrirLoja();
    EXPECT_FALSE(Shown(ui->lojaDeRoupa.buttonEntrar)) << "hidden over the racks";
    // The trigger is not entered again between opening and leaving, so sair itself must bring the
    // button back.
    loja->sair();
    EXPECT_TRUE(Shown(ui->lojaDeRoupa.buttonEntrar)) << "he still stands at the door";
    entrance->OnTriggerExit(*riderCollider);
    EXPECT_FALSE(Shown(ui->lojaDeRoupa.buttonEntrar));
}

TEST_F(ClothingStoreTest, enteringWhileInsideOrLeavingTwiceChangesNothing) {
    loja->sair();
    EnterStore();
    loja->AbrirLoja();  // a second press while inside changes nothing
    EXPECT_EQ(rider->transform().parent(), &pivot->transform());
    loja->sair();
    // This second sair finds him already outside and must leave his parent null.
    loja->sair();
    EXPECT_EQ(rider->transform().parent(), nullptr);
}

// The clothes are the rider's, not the body's: a body placed later (a change of body) is dressed
// in the same materials before it is drawn, so what he wears goes with him.
TEST_F(ClothingStoreTest, aNewBodyIsDressedInTheRidersClothingMaterials) {
    // Builds a body with the two clothing parts, found by name, and a third, malha, that must keep
    // its own material. The parts start on materials made for this body, so a match with the
    // rider's materials proves that they were replaced.
    auto body = [this](const char* name) {
        Object* root = world.scene().CreateObject(name, &rider->transform());
        for (const char* part : {SaveInformacoesPlayer::kCamisa, SaveInformacoesPlayer::kSapato, "malha"}) {
            Object* o = world.scene().CreateObject(part, &root->transform());
            o->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("do corpo"));
        }
        // Pointing malhaPersonagem at the new root is the one sign of the change that the clothes
        // get here; the next frame must pick it up.
        ui->componentes.malhaPersonagem = Ref<Transform>(&root->transform());
        return root;
    };
    auto materialOf = [](Object* root, const char* part) {
        return root->transform()
            .Find(part)
            ->gameObject()
            .GetComponent<MeshRenderer>()
            ->sharedMaterial()
            .get();
    };
    for (const char* name : {"Feminino", "Masculino"}) {
        Object* b = body(name);
        world.Frame(0.02f);
        EXPECT_EQ(materialOf(b, SaveInformacoesPlayer::kCamisa), clothes->materialCamisa.get()) << name;
        EXPECT_EQ(materialOf(b, SaveInformacoesPlayer::kSapato), clothes->materialSapato.get()) << name;
        EXPECT_NE(materialOf(b, "malha"), clothes->materialCamisa.get()) << "skin is not a shirt";
    }
    // The choice recolours the material that the dressed parts already share, so they needn't be
    // dressed again.
    loja->setId(2);
    EXPECT_EQ(clothes->materialCamisa->color.r, kPreta.r);
}
