/*
 * Checks the fuel pump: typing an amount, pumping frame by frame, stopping early, and the fixed
 * sale. The tests set the tank and the balance, type digits, call Bomba and run frames while
 * abastecer holds. Money leaves the balance when pumping stops, not while it runs, so the balance
 * is looked at on both sides of the stop. Fuel taken and money charged have to match at
 * precoPorLitro, however the sale ends.
 */
#include <gtest/gtest.h>

#include <string>

#include "economy/PostodeGasolina.h"
#include "tests/economy/PlacesFixture.h"

using namespace engine;

namespace {

// The pump with its keypad's texts, on the fixture's motorcycle.
class PumpTest : public ::testing::Test, public PlacesFixture {
protected:
    // Build runs the lambda before the scene's first frame, so the pump's texts and buttons are in
    // the registry by then. Limpar follows that frame and leaves the keypad at 0.
    PumpTest() {
        Build([this](Scene& s) {
            auto text = [&s](const char* name) {
                return Ref<Text>(s.CreateObject(name)->AddComponent<Text>());
            };
            Classes::Posto_Gasolina& r = ui->postoDeGasolina;
            r.mensagem = text("mensagem");
            r.valor_text = text("valor_text");
            r.litros_text = text("litros_text");
            r.teclado_de_valores = Ref<Object>(s.CreateObject("teclado"));
            r.btnEntrar = Ref<Object>(s.CreateObject("btnEntrar"));
            pump = sys->AddComponent<PostodeGasolina>();
        });
        pump->Limpar();
    }
    void Type(const std::string& digits) {
        for (char c : digits) pump->InputNumber(c - '0');
    }
    // Runs the pump until it stops (at most a minute).
    void PumpToEnd() {
        for (int i = 0; i < 3600 && pump->abastecer; ++i) world.Frame(kFrame);
    }
    const std::string& message() { return ui->postoDeGasolina.mensagem->text; }
    const std::string& valor() { return ui->postoDeGasolina.valor_text->text; }

    PostodeGasolina* pump = nullptr;
};

}  // namespace

TEST_F(PumpTest, keypadReplacesTheZeroThenAppendsAndStopsAtSixDigits) {
    EXPECT_EQ(valor(), "0");
    Type("0");
    EXPECT_EQ(valor(), "0");
    Type("50");
    EXPECT_EQ(valor(), "50");
    EXPECT_FLOAT_EQ(pump->Digitado(), 50.0f);
    // The display holds 50, so 1, 2, 3 and 4 fill it to six digits and the 5 is dropped.
    Type("12345");
    EXPECT_EQ(valor(), "501234");
}

// The rows work out to a tank of 20 L and a price of 65.85 / 15 = 4.39 a litre. So 20 typed buys
// 20 / 4.39 = 4.5558 L and takes 10 L to 14.5558 L.
TEST_F(PumpTest, fillsChargesOrRefusesByTankAndBalance) {
    struct Case {
        float tank, balance;
        const char* typed;
        bool pumps;
        float tankAfter, charged;
        const char* message;
    } cases[] = {
        // More than fits: the tank fills and only the 15 L that went in are charged.
        {5, 500, "100", true, 20, 65.85f, "Foi abastecido 15,00 e descontado 65,85 boa viagem!"},
        {10, 25, "20", true, 14.5558f, 20, "Foi abastecido 4,56 e descontado 20,00 boa viagem!"},
        {10, 10, "20", false, 10, 0, "Dinheiro Insuficiente!"},
        // More than fits and more than he has for what fits: no free fuel.
        {5, 50, "100", false, 5, 0, "Dinheiro Insuficiente!"},
        {19.5f, 500, "5", false, 19.5f, 0, "Tanque Cheio!"},
        // Exactly 19 L with the money: nothing at all happens.
        {19, 500, "5", false, 19, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " typed at " + std::to_string(c.tank) + " L");
        pump->Limpar();
        bike->gasolina = c.tank;
        balance() = c.balance;
        Type(c.typed);
        pump->Bomba();
        EXPECT_EQ(pump->abastecer, c.pumps);
        EXPECT_FLOAT_EQ(balance(), c.balance) << "nothing is charged before the pump ends";
        PumpToEnd();
        EXPECT_FALSE(pump->abastecer);
        EXPECT_NEAR(bike->gasolina, c.tankAfter, 1e-3f);
        EXPECT_NEAR(balance(), c.balance - c.charged, 1e-3f);
        if (*c.message) EXPECT_EQ(message(), c.message);
        else EXPECT_EQ(message(), "");
        // A sale that ran or was refused with a message puts the keypad back to 0; the silent case
        // leaves the typed 5 standing.
        EXPECT_EQ(valor(), c.pumps || *c.message ? "0" : c.typed);
    }
}

TEST_F(PumpTest, stoppingMidwayChargesOnceForTheFuelThatWentIn) {
    struct Stop {
        const char* how;
        void (*call)(PostodeGasolina&);
    } stops[] = {
        {"Limpar", [](PostodeGasolina& p) { p.Limpar(); }},
        {"Sair", [](PostodeGasolina& p) { p.Sair(); }},
        {"a second Bomba", [](PostodeGasolina& p) { p.Bomba(); }},
    };
    for (const Stop& s : stops) {
        SCOPED_TRACE(s.how);
        pump->Limpar();
        // 30 buys about 6.8 L, which fits on top of these 2 L and is covered by the balance, so
        // the sale starts and is still running after half a second.
        bike->gasolina = 2;
        balance() = 100;
        Type("30");
        pump->Bomba();
        RunFor(0.5f);
        ASSERT_TRUE(pump->abastecer);
        // Read before the stop, because this running amount is what the balance must lose.
        const float shown = pump->valorCobrado;
        ASSERT_GT(shown, 0.0f);
        ASSERT_LT(shown, 30.0f);
        s.call(*pump);
        EXPECT_FALSE(pump->abastecer);
        EXPECT_NEAR(balance(), 100 - shown, 1e-4f);
        EXPECT_NEAR(bike->gasolina - 2, shown / pump->precoPorLitro, 1e-3f) << "fuel and money part together";
        RunFor(1.0f);
        EXPECT_NEAR(balance(), 100 - shown, 1e-4f) << "charged once";
        EXPECT_NEAR(bike->gasolina - 2, shown / pump->precoPorLitro, 1e-3f);
    }
}

// 50 buys about 11.4 L, which the empty tank can take whole. Had the 9 been added as a digit the
// amount would be 509, not 50.
TEST_F(PumpTest, keypadIsIgnoredWhilePumping) {
    bike->gasolina = 0;
    balance() = 500;
    Type("50");
    pump->Bomba();
    RunFor(0.2f);
    pump->InputNumber(9);
    RunFor(0.2f);
    EXPECT_TRUE(pump->abastecer);
    EXPECT_FLOAT_EQ(pump->valorExato, 50.0f);
    PumpToEnd();
    EXPECT_NEAR(balance(), 450, 1e-3f);
}

TEST_F(PumpTest, motorcycleGoneMidwayStillPaysForWhatItTook) {
    bike->gasolina = 0;
    balance() = 100;
    Type("40");
    pump->Bomba();
    RunFor(0.5f);
    world.Destroy(&bike->gameObject());
    world.Frame(kFrame);  // it still pumps this frame; the motorcycle goes at its end
    const float shown = pump->valorCobrado;
    ASSERT_GT(shown, 0.0f);
    world.Frame(kFrame);
    EXPECT_FALSE(pump->abastecer);
    EXPECT_NEAR(balance(), 100 - shown, 1e-4f);
}

// A fixed sale gives 2 L for 20: the tank goes from 10 to 12 and the balance from 100 to 80. At
// 18.5 L the sum would be 20.5, more than the 20 L the tank holds.
TEST_F(PumpTest, fixedSaleChecksTheBalanceAndTheRoomInTheTank) {
    struct Case {
        float tank, balance, tankAfter, balanceAfter;
    } cases[] = {
        {10, 100, 12, 80},
        {10, 19, 10, 19},          // too little money: the wallet's notice, nothing delivered
        {18.5f, 100, 18.5f, 100},  // 2 L don't fit
    };
    for (const Case& c : cases) {
        bike->gasolina = c.tank;
        balance() = c.balance;
        pump->ComprarGasolina();
        EXPECT_FLOAT_EQ(bike->gasolina, c.tankAfter) << c.tank << " L, balance " << c.balance;
        EXPECT_FLOAT_EQ(balance(), c.balanceAfter) << c.tank << " L, balance " << c.balance;
    }
    EXPECT_TRUE(notice->activeSelf());
}
