/*
 * Drives the workshop's preview, buy and wear steps on a small built scene and checks money,
 * ownership, screen texts and visible objects afterwards. The fixture builds the wallet, texts,
 * colour picker and one motorcycle and gives the player 500 coins. For tails and exhausts a first
 * press pays and marks the item as owned, a second press wears it, and SetarPadrao drops a preview
 * and restores what is worn. The balance lives in the CloudVariables save data, while ownership
 * flags and worn names live in Modificacoes_Bike, so the tests set and read both directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bike/BikeController.h"
#include "bike/Modificacoes_Bike.h"
#include "economy/CoinSystem_Save.h"
#include "economy/ColorPickerTester.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/World.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/text/Culture.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/Text.h"
#include "game/Interface.h"
#include "save/CloudVariables.h"

using namespace engine;

namespace {

// kRed is the tank's stored paint and kGreen the colour picked later; they must differ, or a
// preview could not be told from the paid colour.
constexpr Color kRed{0.75f, 0.1f, 0.1f, 1};
constexpr Color kGreen{0, 1, 0, 1};

// A motorcycle with three tails (the last one broken), two exhausts with their own voices, two
// front wheels, one paintable tank; the wallet, the workshop's texts and the colour picker.
class BuyingPartsTest : public ::testing::Test {
protected:
    // The culture is fixed before anything is built, so that price texts do not depend on the
    // locale of the machine running the tests.
    BuyingPartsTest() {
        Culture::SetCurrent(Culture::FromLocaleName("pt_BR.UTF-8"));
        world.BuildScene("game", [this](Scene& s) {
            Object* sys = s.CreateObject("Sistemas");
            cv = sys->AddComponent<Save::CloudVariables>();
            ui = sys->AddComponent<Interface>();
            wallet = sys->AddComponent<CoinSystem_Save>();
            // Stands in for the real save: it reports success and counts its calls, so a test can
            // tell one save per expense from several.
            wallet->save = [this] {
                ++saves;
                return true;
            };
            notice = s.CreateObject("VombroCoinInsuficiente");
            // The notice, like the buy button below, starts hidden, so finding it active later
            // proves that the purchase code showed it.
            notice->SetActive(false);
            ui->vombroCoinUI.VombroCoinInsuficiente = Ref<Object>(notice);
            Classes::Oficina& o = ui->oficina;
            for (Classes::Text* t : {&o.txtNomedaPeca, &o.txtValordaPeca, &o.txtMensagem, &o.txtComprar})
                *t = Ref<Text>(s.CreateObject("texto")->AddComponent<Text>());
            buy = s.CreateObject("btnComprar");
            buy->SetActive(false);
            o.btnComprar = Ref<Object>(buy);
            Object* pickerObj = s.CreateObject("ColorPicker");
            picker = pickerObj->AddComponent<ColorPicker>();
            pickerObj->AddComponent<ColorPickerTester>()->picker = Ref<ColorPicker>(picker);
            BuildBike(s);
        });
        // The balance is written after the first frame, so nothing the components do in that frame
        // can overwrite the 500 coins the tests count from.
        world.Frame(0.02f);
        cv->dadosSaves.dadosPlayer.VombroCoin = 500.0f;
    }
    // The culture is set through a static call and outlives the fixture, so it is put back here to
    // keep Brazilian formatting out of tests that run later.
    ~BuyingPartsTest() override { Culture::ResetCurrent(); }

    void BuildBike(Scene& s) {
        Object* root = s.CreateObject("Moto");
        bike = root->AddComponent<BikeController>();
        bike->Moto = Save::Motos::Mobilete;
        parts = root->AddComponent<Modificacoes_Bike>();
        // A null parent means the motorcycle's root; only the worn front wheel passes another one,
        // the collider's transform.
        auto item = [&](const std::string& name, Transform* parent) {
            return Ref<Object>(s.CreateObject(name, parent ? parent : &root->transform()));
        };
        // Only "Original" starts as owned, so a press on another tail is a purchase and a press on
        // "Original" is a use.
        for (const char* n : {"Original", "Rabeta Curta", "Rabeta Quebrada"})
            parts->rabetas.push_back(Troca{n, item(n, nullptr), std::string(n) == "Original", 150.0f});
        // The broken tail costs nothing, so no balance is too small for it and its purchase case
        // turns on the tail alone.
        parts->rabetas[2].valor = 0.0f;
        for (const char* n : {"Original", "Esportivo"}) {
            // The clip's name joins the exhaust's name and the loop, as in "Esportivo" + "idle" =
            // "Esportivoidle"; the tests recognise the loaded sound by that name.
            auto clip = [n](const char* loop) {
                return AudioClip::Create(std::string(n) + loop, {0.0f}, 8000);
            };
            parts->canos.push_back(Canos{n, item(n, nullptr), clip("idle"), clip("high"), clip("corte"),
                                         std::string(n) == "Original", 220.0f});
        }
        for (const char* loop : {"idle", "high", "corte"}) {
            Ref<AudioSource> src(s.CreateObject(loop, &root->transform())->AddComponent<AudioSource>());
            if (std::string(loop) == "idle") parts->audiosSources.UniversalSound = src;
            else if (std::string(loop) == "high") parts->audiosSources.highRPMAudio = src;
            else parts->audiosSources.corteRPMAudio = src;
        }
        Object* slot = s.CreateObject("coll_front_wheel", &root->transform());
        bike->coll_frontWheel = Ref<WheelCollider>(slot->AddComponent<WheelCollider>());
        // The worn wheel hangs under the collider and the spare one under the motorcycle's root.
        // The wheel test relies on this starting layout to see the two change places.
        parts->rodasFrente.push_back(Troca{"Original", item("roda0", &slot->transform()), true, 0.0f});
        parts->rodasFrente.push_back(Troca{"Liga Leve", item("roda1", nullptr), false, 220.0f});
        bike->meshFrontWheel = parts->rodasFrente[0].pecas;
        Object* tank = s.CreateObject("tanque", &root->transform());
        tankRenderer = tank->AddComponent<MeshRenderer>();
        // The material starts white while the stored paint below is kRed, so the tank shows red
        // only once the stored colour has been applied to it.
        tankRenderer->SetSharedMaterial(Material::Create("paint", Color::white()));
        parts->pinturas.push_back(
            Pintura{"Tanque", Ref<MeshRenderer>(tankRenderer), Ref<Object>(tank), 80.0f, kRed});
    }

    // Returns pointers into parts->rabetas, so a purchase marks the motorcycle's own items rather
    // than copies. Adding a tail may move the vector's storage and leave old pointers dangling,
    // which is why the tests call this afresh for each operation.
    std::vector<Troca*> Tails() {
        std::vector<Troca*> out;
        for (Troca& t : parts->rabetas) out.push_back(&t);
        return out;
    }
    float money() const { return cv->dadosSaves.dadosPlayer.VombroCoin; }
    std::string text(const Classes::Text& t) const { return t->text; }
    const Classes::Oficina& screen() const { return ui->oficina; }
    const std::string& idleClip() const { return parts->audiosSources.UniversalSound->clip->name; }
    void RunFor(float seconds) {
        for (float t = 0; t < seconds; t += 0.02f) world.Frame(0.02f);
    }

    // The world owns the scene; the raw pointers below refer to objects inside it and are filled
    // while the scene is built. They must not be used after their object is destroyed.
    World world;
    Save::CloudVariables* cv = nullptr;
    Interface* ui = nullptr;
    CoinSystem_Save* wallet = nullptr;
    Object* notice = nullptr;
    Object* buy = nullptr;
    ColorPicker* picker = nullptr;
    BikeController* bike = nullptr;
    Modificacoes_Bike* parts = nullptr;
    MeshRenderer* tankRenderer = nullptr;
    int saves = 0;
};

}  // namespace

// The balance equals the price, 150 against 150, so a check that demanded more than the price
// would fail here.
TEST_F(BuyingPartsTest, aPartBoughtForExactlyTheBalanceLeavesZeroAndIsWornOnlyByTheSecondPress) {
    cv->dadosSaves.dadosPlayer.VombroCoin = 150.0f;
    parts->TrocarPeca(Tails(), "Rabeta Curta");
    EXPECT_EQ(text(screen().txtNomedaPeca), "Rabeta Curta");
    EXPECT_EQ(text(screen().txtValordaPeca), "150");
    EXPECT_EQ(text(screen().txtComprar), "Comprar");
    EXPECT_TRUE(buy->activeSelf());
    // A preview swaps the visible tail before anything is paid; ownership and the worn name change
    // later, in separate steps.
    EXPECT_TRUE(parts->rabetas[1].pecas->activeSelf());
    EXPECT_FALSE(parts->rabetas[0].pecas->activeSelf());

    parts->ComprarPeca(Tails(), "Rabeta Curta", "Rabetas");
    EXPECT_EQ(money(), 0.0f);
    EXPECT_TRUE(parts->rabetas[1].comprado);
    // Paying does not wear the part: the name stays "Original" and the button stays up, now
    // offering "Usar" with no price beside it.
    EXPECT_EQ(parts->StrRabeta, "Original");
    EXPECT_EQ(text(screen().txtMensagem), "Comprado com Sucesso!");
    EXPECT_EQ(text(screen().txtComprar), "Usar");
    EXPECT_EQ(text(screen().txtValordaPeca), "");
    EXPECT_TRUE(buy->activeSelf());

    // The tail is now owned, so the same call takes the wearing path: no charge, the worn name
    // changes and the button goes away.
    parts->ComprarPeca(Tails(), "Rabeta Curta", "Rabetas");
    EXPECT_EQ(money(), 0.0f);
    EXPECT_EQ(parts->StrRabeta, "Rabeta Curta");
    EXPECT_FALSE(buy->activeSelf());
    EXPECT_TRUE(parts->rabetas[1].pecas->activeSelf());
    EXPECT_FALSE(parts->rabetas[0].pecas->activeSelf());
    // Half a second of further frames gives a late or repeated save the chance to show up in the
    // counter before it is compared.
    RunFor(0.5f);
    EXPECT_EQ(saves, 1);  // one expense, one save
}

// 149.99 lies just under the tail's 150 and well under the 220 of the exhaust and the wheel, so
// the three purchase methods must each refuse without touching the balance or the flags.
TEST_F(BuyingPartsTest, aBalanceBelowThePriceShowsTheNoticeAndBuysNothing) {
    cv->dadosSaves.dadosPlayer.VombroCoin = 149.99f;
    parts->TrocarPeca(Tails(), "Rabeta Curta");
    parts->ComprarPeca(Tails(), "Rabeta Curta", "Rabetas");
    parts->comprarCano("Esportivo");
    parts->ComprarRodaFrente("Liga Leve");
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_FLOAT_EQ(money(), 149.99f);
    EXPECT_FALSE(parts->rabetas[1].comprado);
    EXPECT_FALSE(parts->canos[1].comprado);
    EXPECT_FALSE(parts->rodasFrente[1].comprado);
    // The label still reads "Comprar" and no message is written, since a refusal must leave the
    // screen as the preview set it.
    EXPECT_EQ(text(screen().txtComprar), "Comprar");
    EXPECT_EQ(text(screen().txtMensagem), "");
}

// The saved balance is still 500, enough for both items, so the refusal can come only from the
// missing wallet component. An item must not be marked as owned when nothing can take the payment.
TEST_F(BuyingPartsTest, withoutAWalletNothingIsDeliveredForFree) {
    world.Destroy(wallet);
    world.Frame(0.02f);
    parts->ComprarPeca(Tails(), "Rabeta Curta", "Rabetas");
    parts->comprarCano("Esportivo");
    EXPECT_FALSE(parts->rabetas[1].comprado);
    EXPECT_FALSE(parts->canos[1].comprado);
    EXPECT_EQ(parts->StrRabeta, "Original");
}

// Tail life goes back to 100 only when a sound tail is paid for. If wearing an owned tail renewed
// it too, a player could repair a worn tail for free by pressing "Usar".
TEST_F(BuyingPartsTest, onlyBuyingANewTailRenewsItsLife) {
    struct Case {
        const char* what;
        std::string tail;
        bool bought;
        std::string worn;
        float lifeAfter;
    } cases[] = {
        {"buying a sound tail", "Rabeta Curta", false, "Original", 100.0f},
        {"wearing a bought tail", "Rabeta Curta", true, "Original", 10.0f},
        {"Usar on the tail already worn", "Original", true, "Original", 10.0f},
        {"buying the broken tail", "Rabeta Quebrada", false, "Original", 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows share one motorcycle, so ownership, worn name, life and balance are set again for
        // each; the first row, for instance, spends 150 and leaves a renewed tail.
        for (Troca& t : parts->rabetas) t.comprado = t.nomedaPeca == "Original";
        parts->rabetas[1].comprado = c.tail == "Rabeta Curta" && c.bought;
        parts->StrRabeta = c.worn;
        // Life starts at 10, well away from 100, so a renewal cannot be mistaken for an untouched
        // value.
        parts->vidaRabeta = 10.0f;
        cv->dadosSaves.dadosPlayer.VombroCoin = 500.0f;
        parts->ComprarPeca(Tails(), c.tail, "Rabetas");
        EXPECT_EQ(parts->vidaRabeta, c.lifeAfter);
    }
}

// The category text must match byte for byte: the left mirror's text begins with a space,
// "Guidões" needs its accent and "rabetas" fails on its small letter. Tidying one of these strings
// in one place alone would make usarPeca ignore the choice without any error.
TEST_F(BuyingPartsTest, usarPecaMatchesTheCategoryTextsExactly) {
    struct Case {
        std::string tipo;
        // A pointer to member lets each row name the field to watch, so one loop covers categories
        // kept in different strings.
        std::string Modificacoes_Bike::*str;
        bool changes;
    } cases[] = {
        {" Retrovisores Esquerdo", &Modificacoes_Bike::StrRetrovisorEsquerdo, true},
        {"Retrovisores Esquerdo", &Modificacoes_Bike::StrRetrovisorEsquerdo, false},
        {"Guidões", &Modificacoes_Bike::StrGuidao, true},
        {"Guidoes", &Modificacoes_Bike::StrGuidao, false},
        {"Canos", &Modificacoes_Bike::StrCano, true},
        {"rabetas", &Modificacoes_Bike::StrRabeta, false},
        {"Pinturas", &Modificacoes_Bike::StrRabeta, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tipo);
        // The field is first set to a known value, so a category that is not matched shows up as
        // "antes" left in place.
        parts->*c.str = "antes";
        parts->usarPeca(c.tipo, "depois");
        EXPECT_EQ(parts->*c.str, c.changes ? "depois" : "antes");
    }
}

// An unknown name matches no tail, so the whole category ends up hidden while the texts and the
// buy button stay as they were. Buying it costs nothing, and SetarPadrao is what brings the worn
// tail back into view.
TEST_F(BuyingPartsTest, aPreviewOfANameNoItemBearsHidesTheCategoryAndWritesNothing) {
    parts->TrocarPeca(Tails(), "Rabeta Inexistente");
    for (const Troca& t : parts->rabetas) EXPECT_FALSE(t.pecas->activeSelf());
    EXPECT_EQ(text(screen().txtNomedaPeca), "");
    EXPECT_FALSE(buy->activeSelf());
    parts->ComprarPeca(Tails(), "Rabeta Inexistente", "Rabetas");
    EXPECT_EQ(money(), 500.0f);
    parts->SetarPadrao();
    EXPECT_TRUE(parts->rabetas[0].pecas->activeSelf());
}

TEST_F(BuyingPartsTest, thePriceIsWrittenInTheGeneralFormatOfThePlayersCulture) {
    // 1234.5 has both thousands and a fraction, so the expected "1234,5" checks the decimal comma
    // and the absence of a thousands separator at once.
    parts->rabetas[1].valor = 1234.5f;
    parts->TrocarPeca(Tails(), "Rabeta Curta");
    EXPECT_EQ(text(screen().txtValordaPeca), "1234,5");
    // Once the tail is owned, a new preview must clear the price left by the earlier one and offer
    // "Usar".
    parts->rabetas[1].comprado = true;
    parts->TrocarPeca(Tails(), "Rabeta Curta");
    EXPECT_EQ(text(screen().txtValordaPeca), "");
    EXPECT_EQ(text(screen().txtComprar), "Usar");
}

// The sound follows the exhaust on show: a preview loads its clips into the shared sources, and
// SetarPadrao loads those of the worn exhaust again.
TEST_F(BuyingPartsTest, anExhaustIsHeardWhilePreviewedAndAfterItIsWorn) {
    EXPECT_EQ(idleClip(), "Originalidle");
    parts->Trocarcanos("Esportivo");
    EXPECT_EQ(idleClip(), "Esportivoidle");
    EXPECT_EQ(parts->audiosSources.corteRPMAudio->clip->name, "Esportivocorte");
    // The source must be playing after the swap; a new clip in a silent source would leave the
    // preview unheard.
    EXPECT_TRUE(parts->audiosSources.highRPMAudio->isPlaying());
    parts->SetarPadrao();  // back without buying
    EXPECT_EQ(idleClip(), "Originalidle");
    EXPECT_TRUE(parts->canos[0].canoObject->activeSelf());
    EXPECT_FALSE(parts->canos[1].canoObject->activeSelf());

    parts->Trocarcanos("Esportivo");
    // The first call buys, 500 - 220 = 280, and the second wears; a balance of 60 would mean the
    // second press had charged again.
    parts->comprarCano("Esportivo");
    parts->comprarCano("Esportivo");
    EXPECT_EQ(money(), 280.0f);
    EXPECT_EQ(parts->StrCano, "Esportivo");
    // The same call that went back to "Original" above now keeps "Esportivo", because it restores
    // the worn exhaust and not a fixed default.
    parts->SetarPadrao();
    EXPECT_EQ(idleClip(), "Esportivoidle");
    EXPECT_EQ(parts->Dados().currentCanos, "Esportivo");
}

// A wheel preview moves objects as well as showing and hiding them: the shown wheel must be under
// the collider and in meshFrontWheel, while the replaced one is parked, hidden, under the
// motorcycle. SetarPadrao has to undo all of that.
TEST_F(BuyingPartsTest, aPreviewedWheelGoesUnderTheColliderAndTheWornOneComesBack) {
    Transform* collider = &bike->coll_frontWheel->transform();
    Object* worn = parts->rodasFrente[0].pecas.get();
    Object* other = parts->rodasFrente[1].pecas.get();
    parts->TrocarRodaFrente("Liga Leve");
    EXPECT_EQ(bike->meshFrontWheel.get(), other);
    EXPECT_EQ(other->transform().parent(), collider);
    EXPECT_EQ(worn->transform().parent(), &bike->transform());
    EXPECT_FALSE(worn->activeSelf());
    parts->SetarPadrao();
    EXPECT_EQ(bike->meshFrontWheel.get(), worn);
    EXPECT_EQ(worn->transform().parent(), collider);
    EXPECT_TRUE(worn->activeSelf());
    EXPECT_FALSE(other->activeSelf());
}

TEST_F(BuyingPartsTest, aPickedColourShowsAtOnceAndIsPaidOnceThenReportedAsTheSame) {
    // Green is put on the tank while the stored paint is red, so seeing red afterwards proves that
    // the preview starts from the stored colour.
    tankRenderer->material().color = kGreen;  // an old preview
    parts->trocarPinturas("Tanque");
    EXPECT_EQ(tankRenderer->material().color, kRed);
    EXPECT_EQ(picker->CurrentColor(), kRed);
    EXPECT_EQ(text(screen().txtComprar), "Pintar");
    EXPECT_EQ(text(screen().txtValordaPeca), "80");

    // Moving the picker repaints the tank at once, but the stored colour changes only with the
    // payment below, 500 - 80 = 420.
    picker->SetCurrentColor(kGreen);
    EXPECT_EQ(tankRenderer->material().color, kGreen);
    parts->ComprarPinturas("Tanque");
    EXPECT_EQ(money(), 420.0f);
    EXPECT_EQ(parts->pinturas[0].color, kGreen);
    EXPECT_EQ(text(screen().txtMensagem), "Pintado com Sucesso!");

    // The picked colour now equals the stored one, so this call must end in the message without
    // taking another 80.
    parts->ComprarPinturas("Tanque");
    EXPECT_EQ(money(), 420.0f);
    EXPECT_EQ(text(screen().txtMensagem), "A peça ja esta com essa cor.");
}

// Both refusals apply here: 79 is under the price of 80, and the untouched picker still holds the
// stored red. The notice with an empty message shows that the money is tested first.
TEST_F(BuyingPartsTest, theMoneyTestComesBeforeTheSameColourTest) {
    cv->dadosSaves.dadosPlayer.VombroCoin = 79.0f;
    parts->trocarPinturas("Tanque");
    parts->ComprarPinturas("Tanque");
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_EQ(text(screen().txtMensagem), "");
    EXPECT_EQ(money(), 79.0f);
}

// Green was shown but never paid, so previewing the same part again must reset both the tank and
// the picker from the stored red.
TEST_F(BuyingPartsTest, anotherPreviewDiscardsAnUnpaidColour) {
    parts->trocarPinturas("Tanque");
    picker->SetCurrentColor(kGreen);
    parts->trocarPinturas("Tanque");
    EXPECT_EQ(tankRenderer->material().color, kRed);
    EXPECT_EQ(picker->CurrentColor(), kRed);
}

// With only blue differing by 0.000009 the squared distance is about 8.1e-11, under the limit;
// 0.00002 gives about 4e-10, over it. The last pair shows that alpha counts too: 0.01 squared is
// 1e-4.
TEST(ColourEquality, coloursAreEqualBelowASquaredDistanceOf1e10) {
    EXPECT_TRUE(Modificacoes_Bike::MesmaCor({0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.500009f, 1}));
    EXPECT_FALSE(Modificacoes_Bike::MesmaCor({0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.50002f, 1}));
    EXPECT_FALSE(Modificacoes_Bike::MesmaCor({0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 0.99f}));
}
