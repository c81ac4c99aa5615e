/*
 * Runs the wallet in a small hand-built scene and checks loan repayment, spending, sales, label
 * text, the notice and delayed saves. The balance and the debt live in the shared player record:
 * tests write them there directly, then read the outcome through the wallet, the labels or the
 * list of saved balances. The wallet's timers move only as the world runs frames, so waiting means
 * stepping the world. The save function is replaced by one that logs the balance and reports
 * success or failure as the test wishes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/CoinSystem_Save.h"
#include "engine/loop/World.h"
#include "engine/scene/Ref.h"
#include "engine/text/Culture.h"
#include "engine/ui/Text.h"
#include "game/Interface.h"
#include "save/CloudVariables.h"

using namespace engine;

namespace {

// The record holder, the registry with two money labels and the notice, and the wallet, whose
// delayed saves are counted (and can be made to fail).
class WalletTest : public ::testing::Test {
protected:
    WalletTest() {
        // The culture is static state that decides how amounts are written: here a dot between
        // thousands and a comma before the decimals. The destructor resets it so that later tests
        // do not inherit it.
        Culture::SetCurrent(Culture::FromLocaleName("pt_BR.UTF-8"));
        world.BuildScene("game", [this](Scene& s) {
            Object* sys = s.CreateObject("Sistemas");
            cv = sys->AddComponent<Save::CloudVariables>();
            ui = sys->AddComponent<Interface>();
            for (const char* name : {"HUD", "Celular"}) {
                Text* label = s.CreateObject(name)->AddComponent<Text>();
                labels.push_back(label);
                ui->vombroCoinUI.VombroCoin_Text.push_back(Ref<Text>(label));
            }
            notice = s.CreateObject("VombroCoinInsuficiente");
            notice->SetActive(false);
            ui->vombroCoinUI.VombroCoinInsuficiente = Ref<Object>(notice);
            wallet = sys->AddComponent<CoinSystem_Save>();
            // Logs the balance at the moment of each attempt, failed ones included, so the size of
            // the list counts attempts and not successes.
            wallet->save = [this] {
                savedBalances.push_back(cv->dadosSaves.dadosPlayer.VombroCoin);
                return saveWorks;
            };
        });
        // A frame of no length lets the components start without moving the clock.
        world.Frame(0.0f);
    }
    ~WalletTest() override { Culture::ResetCurrent(); }

    // Steps of 0.02 s, so 0.1 s is five frames. The small margin keeps float rounding from adding
    // one frame too many, which matters where a test checks just before a timer ends.
    void RunFor(float seconds) {
        const float end = world.time.time() + seconds;
        while (world.time.time() < end - 1e-4f) world.Frame(0.02f);
    }
    // A reference into the live record. Writing through it bypasses the wallet, so no save is
    // scheduled and no label changes.
    Save::DadosPlayer& player() { return cv->dadosSaves.dadosPlayer; }

    World world;
    Save::CloudVariables* cv = nullptr;
    Interface* ui = nullptr;
    std::vector<Text*> labels;
    Object* notice = nullptr;
    CoinSystem_Save* wallet = nullptr;
    std::vector<float> savedBalances;
    bool saveWorks = true;
};

}  // namespace

TEST_F(WalletTest, incomeRepaysHalfToAnOpenLoanAndReturnsWhatClearsIt) {
    // With half the income set aside for the loan, the balance grows by income - min(income / 2,
    // debt). In the third row that is 200 - min(100, 50) = 150, taking 100 to 250.
    struct Case {
        float debt, balance, income, wantBalance, wantDebt;
    } cases[] = {
        {0, 500, 200, 700, 0},      // no loan: all of it
        {300, 100, 200, 200, 200},  // half repays, half reaches the balance
        {50, 100, 200, 250, 0},     // the half of 100 overpays by 50, which comes back
        {100, 10, 200, 110, 0},     // exactly half owed: cleared, half reaches the balance
    };
    for (const Case& c : cases) {
        // Every row uses the same wallet, so both amounts are set again or the last result would
        // carry over.
        player().Emprestimo = c.debt;
        player().VombroCoin = c.balance;
        wallet->AdicionarVombroCoin(c.income);
        EXPECT_FLOAT_EQ(wallet->GetVombroCoin(), c.wantBalance)
            << "debt " << c.debt << " income " << c.income;
        EXPECT_FLOAT_EQ(wallet->GetEmprestimo(), c.wantDebt) << "debt " << c.debt << " income " << c.income;
    }
}

TEST_F(WalletTest, spendingTakesWithoutACheckAndNeverRepaysTheLoan) {
    player().VombroCoin = 50;
    player().Emprestimo = 40;
    wallet->RemoverVombroCoin(80);
    EXPECT_FLOAT_EQ(wallet->GetVombroCoin(), -30.0f);
    EXPECT_FLOAT_EQ(wallet->GetEmprestimo(), 40.0f);
    // No frame has run since the call, so the label is updated by the spending itself.
    EXPECT_EQ(labels[0]->text, "-30,00");
}

TEST_F(WalletTest, everyChangeOfMoneySavesAboutAThirdOfASecondLaterAndLoansDoNot) {
    player().VombroCoin = 0;
    wallet->AdicionarEmprestimo(1000);
    EXPECT_FLOAT_EQ(wallet->GetVombroCoin(), 1000.0f);
    EXPECT_FLOAT_EQ(wallet->GetEmprestimo(), 1000.0f);
    // Well past the 0.3 s delay, so an empty list means that the loan scheduled nothing.
    RunFor(1.0f);
    EXPECT_TRUE(savedBalances.empty());

    // The loan of 1000 is still open, so each 10 repays 5 and adds 5: the balance goes 1000, 1005,
    // 1010. Counted from this call, the saves fall due at 0.3 s and 0.4 s, and the checks stand at
    // 0.28, 0.32 and 0.42 s.
    wallet->AdicionarVombroCoin(10);
    RunFor(0.1f);
    wallet->AdicionarVombroCoin(10);
    RunFor(0.18f);
    EXPECT_TRUE(savedBalances.empty()) << "saved before 0.3 s";
    RunFor(0.04f);
    EXPECT_EQ(savedBalances.size(), 1u);
    RunFor(0.1f);
    ASSERT_EQ(savedBalances.size(), 2u) << "two incomes 0.1 s apart make two saves";
    EXPECT_FLOAT_EQ(savedBalances[1], 1010.0f);
}

TEST_F(WalletTest, everyMoneyLabelShowsTheBalanceInThePlayersNumberFormat) {
    player().VombroCoin = 1234567.0f;
    // The balance was written straight to the record, so the labels need an explicit refresh.
    wallet->AtualizarTextsVombroCoin();
    for (Text* label : labels) EXPECT_EQ(label->text, "1.234.567,00");
    // A label taken out of the scene is skipped, the others still follow.
    world.Destroy(&labels[0]->gameObject());
    // The frame completes the removal; labels[0] must not be used after it.
    world.Frame(0.02f);
    // Both amounts and their difference are exact as floats, so exactly 2500.25 remains and the
    // text needs no tolerance.
    wallet->RemoverVombroCoin(1234567.0f - 2500.25f);
    EXPECT_EQ(labels[1]->text, "2.500,25");
}

TEST_F(WalletTest, theInsufficientMoneyNoticeGoesWhenItsEarliestTimerEnds) {
    wallet->GetVombroCoinInsuficiente();
    EXPECT_TRUE(notice->activeSelf());
    // The calls come at 0 s and 2 s. At 2.9 s the notice is still up; at 3.1 s the first timer has
    // taken it down, though the second call is only 1.1 s old.
    RunFor(2.0f);
    wallet->GetVombroCoinInsuficiente();
    RunFor(0.9f);
    EXPECT_TRUE(notice->activeSelf());
    RunFor(0.2f);
    EXPECT_FALSE(notice->activeSelf()) << "the first call's 3 s are up";
    wallet->GetVombroCoinInsuficiente();
    EXPECT_TRUE(notice->activeSelf());
    RunFor(3.1f);
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_TRUE(savedBalances.empty()) << "the notice changes no money";
}

TEST_F(WalletTest, aSaleTakesTheMoneyOnlyWhenTheGoodsAreDelivered) {
    player().VombroCoin = 100;
    int delivered = 0;
    // The comma operator counts the call and then returns true, so a delivery would show in the
    // counter. 150 is more than the balance of 100, and the goods are never asked for.
    EXPECT_FALSE(wallet->PayFor(150, [&] { return ++delivered, true; }));
    EXPECT_EQ(delivered, 0);
    EXPECT_FLOAT_EQ(wallet->GetVombroCoin(), 100.0f);
    EXPECT_TRUE(notice->activeSelf());

    // The delivery cannot go ahead: the price is back, as it was, and nothing is saved.
    player().Emprestimo = 500;
    EXPECT_FALSE(wallet->PayFor(60, [&] { return false; }));
    EXPECT_FLOAT_EQ(wallet->GetVombroCoin(), 100.0f);
    EXPECT_FLOAT_EQ(wallet->GetEmprestimo(), 500.0f);
    EXPECT_EQ(labels[0]->text, "100,00");

    float balanceSeenByDelivery = 0;
    // A price equal to the whole balance can still be paid.
    EXPECT_TRUE(wallet->PayFor(100, [&] { return balanceSeenByDelivery = wallet->GetVombroCoin(), true; }));
    EXPECT_FLOAT_EQ(balanceSeenByDelivery, 0.0f) << "the money is taken before the goods go";
    RunFor(0.4f);
    // One save for three attempted sales: only the completed one schedules it.
    ASSERT_EQ(savedBalances.size(), 1u);
    EXPECT_FLOAT_EQ(savedBalances[0], 0.0f);
}

TEST_F(WalletTest, aFailedSaveIsTriedAgainUntilTheRecordReachesTheDisk) {
    saveWorks = false;
    wallet->AdicionarVombroCoin(5);
    wallet->AdicionarVombroCoin(5);
    // Both saves fall due at about 0.3 s and fail, so the shared retry comes one retry period
    // after that, within the next wait.
    RunFor(0.4f);
    EXPECT_EQ(savedBalances.size(), 2u);
    RunFor(CoinSystem_Save::kSaveRetrySeconds);
    EXPECT_EQ(savedBalances.size(), 3u) << "one retry for the two failures, not one each";
    // The third attempt failed as well, so another is already pending; this one succeeds and ends
    // the series.
    saveWorks = true;
    RunFor(CoinSystem_Save::kSaveRetrySeconds);
    EXPECT_EQ(savedBalances.size(), 4u);
    RunFor(3 * CoinSystem_Save::kSaveRetrySeconds);
    EXPECT_EQ(savedBalances.size(), 4u) << "no more tries once a save went through";
    // The record starts with 500, and no loan is open to take a share of the two fives.
    EXPECT_FLOAT_EQ(savedBalances.back(), 510.0f);
}
