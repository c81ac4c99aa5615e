/*
 * Plays the phone's casino wheel and loan app against the save record and checks the balance, the
 * open loan and the labels on screen. A test calls Build() first, sets the record to a known
 * state, acts on the phone, and lets world frames pass wherever a spin, a message or a screen
 * change needs time. The prize and loan tests share the record: its balance is what money() is
 * compared with, so it is zeroed before a payout is measured.
 */
#include "tests/jobs/PhoneFixture.h"

TEST_F(PhoneFixture, theWheelPaysThePrizeOfTheWedgeItsFinalAngleFallsIn) {
    Build();
    // Wedges are 30 degrees wide and own their upper edge: 15 still pays 1000 while 15.5 pays 100,
    // and 45 pays 100 while 45.1 pays 300. The first wedge wraps through zero, so 345.5 and 359.9
    // pay 1000 as well, but 345 belongs to the wedge before it.
    struct Case {
        float angle, prize;
    } cases[] = {{0, 1000},  {15, 1000},   {15.5f, 100}, {45, 100},      {45.1f, 300},  {75, 300},
                 {90, 600},  {105.5f, 50}, {150, 400},   {180, 100},     {210, 200},    {240, 700},
                 {270, 300}, {300, 200},   {345, 50},    {345.5f, 1000}, {359.9f, 1000}};
    for (const Case& c : cases) {
        record().VombroCoin = 0.0f;
        phone->Premio(c.angle);
        EXPECT_FLOAT_EQ(money(), c.prize) << "angle " << c.angle;
    }
    // A prize with a loan open goes through the wallet, which sends half of it to the loan.
    record().VombroCoin = 0.0f;
    // Angle 15 wins 1000: 500 reaches the balance and 500 brings the loan from 1000 down to 500.
    record().Emprestimo = 1000.0f;
    phone->Premio(15.0f);
    EXPECT_FLOAT_EQ(money(), 500.0f);
    EXPECT_FLOAT_EQ(record().Emprestimo, 500.0f);
}

TEST_F(PhoneFixture, aSpinTurnsTheWheelSlowerAndSlowerAndPaysForWhereItStops) {
    Build();
    record().VombroCoin = 0.0f;
    phone->AdicionarCreditosCasino();
    phone->Rodar();
    // Adding credits sets three and the spin takes one.
    EXPECT_EQ(phone->creditos, 2);
    EXPECT_EQ(ui->celular._creditostxt->text, "2");
    EXPECT_TRUE(phone->rodando);
    EXPECT_TRUE(ui->celular.somRoleta->isPlaying());
    const float start = phone->cronometro;
    EXPECT_GE(start, 2.0f);
    EXPECT_LE(start, 19.0f);
    EXPECT_EQ(start, static_cast<float>(static_cast<int>(start))) << "a whole number of seconds";

    // Another press while it turns costs nothing.
    phone->Rodar();
    EXPECT_EQ(phone->creditos, 2);

    // The huge first value lets the first turn pass, as there is no earlier one to compare it
    // with.
    float previousTurn = 1e9f, angle = phone->AnguloRoleta();
    int frames = 0;
    // 2000 frames of 0.05 s are 100 s, far beyond the longest draw of 19 s, so a wheel that never
    // stops ends in a failure and not in a hang.
    while (phone->_boolCasino && frames < 2000) {
        world.Frame(0.05f);
        const float now = phone->AnguloRoleta();
        // Adding 360 before the remainder keeps a turn through zero positive: from 350 to 5 gives
        // 15, not -345.
        const float turn = std::fmod(now - angle + 360.0f, 360.0f);
        if (phone->_boolCasino) {
            EXPECT_LE(turn, previousTurn + 1e-3f) << "the wheel never speeds up";
            previousTurn = turn;
        }
        angle = now;
        ++frames;
    }
    // The tolerance is just over one 0.05 s frame, since the end can only be seen at a frame
    // boundary.
    EXPECT_NEAR(frames * 0.05f, start, 0.06f) << "the spin lasts as many seconds as it was drawn";
    EXPECT_FALSE(phone->rodando);
    EXPECT_FLOAT_EQ(money(), CelularBehaviour::PremioDoAngulo(phone->AnguloRoleta()));
    EXPECT_EQ(ui->celular.txtLucro->text, "+" + engine::NumberFormat::ToString(money()));
    RunFor(2.05f);
    EXPECT_EQ(ui->celular.txtLucro->text, "");
}

TEST_F(PhoneFixture, aSpinToAChosenAngleStopsThereAndPaysItsPrize) {
    Build();
    struct Case {
        float angle, prize;
    } cases[] = {{15, 1000}, {345, 50}, {-15, 50}};
    // The angle -15 comes to rest at 345, which still pays 50.
    for (const Case& c : cases) {
        record().VombroCoin = 0.0f;
        phone->AdicionarCreditosCasino();
        phone->RodarAte(c.angle);
        RunFor(20.0f);
        EXPECT_NEAR(phone->AnguloRoleta(), std::fmod(c.angle + 360.0f, 360.0f), 1e-3f);
        EXPECT_FLOAT_EQ(money(), c.prize) << "angle " << c.angle;
    }
}

TEST_F(PhoneFixture, withoutCreditsTheWheelStaysAndCreditsAreSetToThreeNotAdded) {
    Build();
    phone->Rodar();
    EXPECT_EQ(message->text, "Creditos insuficiente! assista um video clicando '+' e receba 3 creditos");
    EXPECT_FALSE(phone->rodando);
    // The two waits bracket the message's life: still up after 3.9 s, gone by 4.1 s.
    RunFor(3.9f);
    EXPECT_TRUE(MessageShown());
    RunFor(0.2f);
    EXPECT_FALSE(MessageShown());
    EXPECT_FLOAT_EQ(phone->AnguloRoleta(), 0.0f);

    // Starting from 2 tells the two rules apart: adding three would give 5.
    phone->creditos = 2;
    phone->AdicionarCreditosCasino();
    EXPECT_EQ(phone->creditos, 3);
    EXPECT_EQ(ui->celular._creditostxt->text, "3");
}

TEST_F(PhoneFixture, leavingTheCasinoMidSpinPaysNothingForfeitsTheCreditsAndALaterSpinWorks) {
    Build();
    record().VombroCoin = 0.0f;
    phone->AdicionarCreditosCasino();
    phone->Rodar();
    // Half a second is shorter than the shortest draw of 2 s, so the wheel is still turning when
    // the casino is left.
    RunFor(0.5f);
    phone->sairCasino();
    EXPECT_EQ(phone->creditos, 0);
    EXPECT_EQ(ui->celular._creditostxt->text, "0");
    EXPECT_FALSE(phone->rodando);
    EXPECT_TRUE(ui->celular.somRoleta->isPaused());
    EXPECT_FLOAT_EQ(ui->celular.somRoleta->volume(), 0.0f);
    EXPECT_TRUE(ui->celular.buttonAssistirVideo->activeSelf());
    // Long enough for the abandoned spin to have run out, so a late payout would show.
    RunFor(20.0f);
    EXPECT_FLOAT_EQ(money(), 0.0f);

    phone->AdicionarCreditosCasino();
    phone->RodarAte(90.0f);
    RunFor(20.0f);
    EXPECT_FLOAT_EQ(money(), 600.0f);
}

TEST_F(PhoneFixture, theLoanAppOffersThreeHundredPerLevelOnceAndShowsWhatIsOwed) {
    Build();
    // Level 4 times 300 offers 1200; on top of the 100 already held that makes 1300 after
    // accepting.
    record().Nivel = 4;
    record().VombroCoin = 100.0f;
    ui->celular.panelEmprestimo->SetActive(true);
    world.Frame(0.02f);
    EXPECT_TRUE(ui->celular.primeiraTela->activeSelf());
    EXPECT_EQ(ui->celular.valorDoEmprestimo->text, "1.200,00");
    EXPECT_TRUE(ui->celular.buttonAceitar->activeSelf());

    phone->aceitarEmprestimo();
    EXPECT_FLOAT_EQ(money(), 1300.0f);
    EXPECT_FLOAT_EQ(record().Emprestimo, 1200.0f);
    EXPECT_EQ(ui->celular.devendoEmprestimo->text, "1.200,00");
    phone->aceitarEmprestimo();
    EXPECT_FLOAT_EQ(money(), 1300.0f) << "a second accept must not double the loan";
    EXPECT_FLOAT_EQ(record().Emprestimo, 1200.0f);

    // Back on the app with the loan open: only what is owed.
    ui->celular.primeiraTela->SetActive(false);
    world.Frame(0.02f);
    EXPECT_TRUE(ui->celular.terceiraTela->activeSelf());
    EXPECT_FALSE(ui->celular.primeiraTela->activeSelf());

    // A rider of level 0 is offered nothing and cannot accept.
    record().Emprestimo = 0.0f;
    // The loan is cleared as well, otherwise the app would show the debt and not an offer.
    record().Nivel = 0;
    ui->celular.terceiraTela->SetActive(false);
    world.Frame(0.02f);
    EXPECT_EQ(ui->celular.valorDoEmprestimo->text, "0,00");
    EXPECT_FALSE(ui->celular.buttonAceitar->activeSelf());
    // Called directly, past the hidden button, so the method itself has to refuse.
    phone->aceitarEmprestimo();
    EXPECT_FLOAT_EQ(record().Emprestimo, 0.0f);
}
