/*
 * Buys items at a counter, and opens and closes a counter's panel. An item carries its type, the
 * amount it restores, its price, its quantity and whether it is on sale; a purchase raises one of
 * the rider's vitals, takes the price from the balance and answers in the popup. The panel trades
 * places with its entry button and closes by itself when the rider moves away.
 */
#include <gtest/gtest.h>

#include <string>

#include "economy/CounterPanel.h"
#include "economy/Loja.h"
#include "tests/economy/PlacesFixture.h"

using namespace engine;

namespace {

class CounterTest : public ::testing::Test, public PlacesFixture {
protected:
    CounterTest() {
        Build([this](Scene& s) { item = s.CreateObject("Item")->AddComponent<Loja>(); });
    }
    void SetUpItem(const std::string& tipo, float repor, float cobrar, float quantidade) {
        item->SetTipo(tipo);
        item->SetQuantoRepor(repor);
        item->SetQuantoCobrar(cobrar);
        item->SetQuantidade(quantidade);
        // Puts the item on sale; with false here a purchase would neither deliver nor charge.
        item->SetCobrar(true);
    }
    Loja* item = nullptr;
};

}  // namespace

TEST_F(CounterTest, eachTypeRestoresItsVitalForThePriceOrIsRefusedWhenFull) {
    struct Case {
        const char* tipo;
        float PersonVitalidade::*vital;
        const char* full;
        const char* prefix;
    } cases[] = {
        {"Comida", &PersonVitalidade::FomeAtual, "Satisfeito!", "Delicia! +"},
        {"Bebida", &PersonVitalidade::SedeAtual, "Satisfeito!", "Super Gelado! +"},
        {"Vida", &PersonVitalidade::VidaAtual, "Vida Cheia!", "Ebaa! +"},
        {"Energia", &PersonVitalidade::EnergiaAtual, "Estou 100%!", "Aaaah! +"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tipo);
        SetUpItem(c.tipo, 15, 10, 2);
        balance() = 100;
        // At 100 the vital is full, so the purchase is refused and costs nothing. At 40, two units
        // of 15 restore 30 and give 70, while the price of 10 is taken once and the balance goes
        // from 100 to 90.
        vitals->*c.vital = 100;
        item->ComprarComCoin();
        EXPECT_EQ(popup(), c.full);
        EXPECT_FLOAT_EQ(balance(), 100);
        vitals->*c.vital = 40;
        item->ComprarComVombroCoin();
        EXPECT_EQ(popup(), std::string(c.prefix) + "30");
        EXPECT_FLOAT_EQ(vitals->*c.vital, 70);
        EXPECT_FLOAT_EQ(balance(), 90) << "the price is the same whatever the quantity";
    }
}

TEST_F(CounterTest, tooLittleMoneyOrAnItemNotOnSaleDeliversNothing) {
    SetUpItem("Comida", 15, 10, 1);
    vitals->FomeAtual = 20;
    // One hundredth below the price of 10, which is enough to be refused.
    balance() = 9.99f;
    item->ComprarComCoin();
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_FLOAT_EQ(vitals->FomeAtual, 20);
    EXPECT_FLOAT_EQ(balance(), 9.99f);
    balance() = 100;
    item->SetCobrar(false);
    item->ComprarComCoin();
    EXPECT_FLOAT_EQ(vitals->FomeAtual, 20);
    EXPECT_FLOAT_EQ(balance(), 100);
    // Now the item is on sale and the money suffices, so the unknown type alone has to stop both
    // delivery and charge.
    item->SetTipo("Outro");
    item->SetCobrar(true);
    item->ComprarComCoin();
    EXPECT_FLOAT_EQ(vitals->FomeAtual, 20);
    EXPECT_FLOAT_EQ(balance(), 100);
}

TEST(CounterPanelTest, closingGivesTheEntryBackUnlessTheRiderWalkedAway) {
    World world;
    CounterPanel* list = nullptr;
    Object *panel = nullptr, *entry = nullptr, *rider = nullptr;
    world.BuildScene("game", [&](Scene& s) {
        Interface* ui = s.CreateObject("Sistemas")->AddComponent<Interface>();
        rider = s.CreateObject("Player");
        ui->componentes.player = Ref<Transform>(&rider->transform());
        entry = s.CreateObject("btnEntrar");
        panel = s.CreateObject("Barraquinha");
        list = panel->AddComponent<CounterPanel>();
        list->panel = Ref<Object>(panel);
        list->entry = Ref<Object>(entry);
        panel->SetActive(false);
    });
    world.Frame(0.02f);
    list->Abrir();
    world.Frame(0.02f);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(entry->activeSelf());
    list->Fechar();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(entry->activeSelf()) << "still at the place";
    list->Abrir();
    // He moves 10 along x with the panel open, and one frame lets it notice. Unlike after Fechar,
    // the entry stays hidden, because he is no longer at the place it belongs to.
    rider->transform().SetPosition({10, 0, 0});
    world.Frame(0.02f);
    EXPECT_FALSE(panel->activeSelf()) << "walked away";
    EXPECT_FALSE(entry->activeSelf());
}
