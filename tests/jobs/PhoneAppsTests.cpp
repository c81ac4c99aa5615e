/*
 * Checks what the phone's apps do: jobs, GPS routes, paid rides, the tow, the battery display, the
 * settings, the web pages and the change of scene. The tests build a world through PhoneFixture,
 * mostly call the CelularBehaviour method of an app, and read the effect in the Interface texts,
 * the player's money and position or the saved record. Job offers are set through jobPrice and
 * logged in jobsAsked, battery sets the charge, and opened collects page addresses. While
 * targetGPS.entregando is set, both new jobs and GPS changes are refused.
 */
#include <unistd.h>

#include <filesystem>

#include "engine/platform/SettingsStore.h"
#include "engine/render/QualitySettings.h"
#include "tests/jobs/PhoneFixture.h"

using engine::Vector3;

// An offer of 0 means no job, and then neither text may be touched. Pointers to members let one
// table name the two texts of each app, and lambdas without captures convert to the plain function
// pointers it stores.
TEST_F(PhoneFixture, aJobAppWritesThePriceAndItsInstructionOnlyWhenAJobWasOffered) {
    Build();
    struct Case {
        void (*app)(CelularBehaviour&);
        Trabalhos::Works kind;
        engine::Ref<engine::Text> Classes::Celular::*valor;
        engine::Ref<engine::Text> Classes::Celular::*mensagem;
        const char* instruction;
    } cases[] = {
        {[](CelularBehaviour& p) { p.trabalharEats(); }, Trabalhos::Eats, &Classes::Celular::valorEats,
         &Classes::Celular::mensagemEats, "Busque a encomenda no local indicado no Minimap."},
        {[](CelularBehaviour& p) { p.trabalharCedex(); }, Trabalhos::Cedex, &Classes::Celular::valorCedex,
         &Classes::Celular::mensagemCedex, "Busque o pacote no local indicado no Minimap."},
        {[](CelularBehaviour& p) { p.trbalharIMototaxi(); }, Trabalhos::IMototaxi,
         &Classes::Celular::valorIMotoTaxi, &Classes::Celular::mensagemIMotoTaxi,
         "Busque o passageiro no local indicado no Minimap."},
    };
    for (const Case& c : cases) {
        (ui->celular.*c.mensagem)->text = "Procurando entrega";
        jobPrice = 0.0f;
        // The list grows with each request, so it is emptied for each app; the check below expects
        // exactly one entry of the right kind.
        jobsAsked.clear();
        c.app(*phone);
        ASSERT_EQ(jobsAsked, std::vector<Trabalhos::Works>{c.kind});
        EXPECT_EQ((ui->celular.*c.valor)->text, "") << "no job, no price";
        EXPECT_EQ((ui->celular.*c.mensagem)->text, "Procurando entrega");

        // Formatted for Brazil this is 1.234,50, with a point between the thousands and a comma
        // before two decimals, so one value covers both separators.
        jobPrice = 1234.5f;
        c.app(*phone);
        EXPECT_EQ((ui->celular.*c.valor)->text, "1.234,50");
        EXPECT_EQ((ui->celular.*c.mensagem)->text, c.instruction);
    }
}

// The phone itself refuses, before the job source is asked. The price of 100 is there to betray a
// request that slips through: it would be written to valorEats, which the last check expects to be
// empty.
TEST_F(PhoneFixture, aSecondJobWhileOneRunsIsRefusedForTwoSecondsWithoutAskingForAJob) {
    Build();
    ui->targetGPS.entregando = true;
    struct Case {
        void (*app)(CelularBehaviour&);
        const char* refusal;
    } cases[] = {{[](CelularBehaviour& p) { p.trabalharEats(); }, "Você já esta realizando uma entrega"},
                 {[](CelularBehaviour& p) { p.trabalharCedex(); }, "Você já esta realizando uma entrega"},
                 {[](CelularBehaviour& p) { p.trbalharIMototaxi(); }, "Você já esta realizando uma viagem"}};
    jobPrice = 100.0f;
    for (const Case& c : cases) {
        c.app(*phone);
        EXPECT_EQ(message->text, c.refusal);
        EXPECT_TRUE(MessageShown());
        // Slightly more than two seconds, so that the message's time has surely run out by the
        // last frame.
        RunFor(2.05f);
        EXPECT_FALSE(MessageShown()) << c.refusal;
    }
    EXPECT_TRUE(jobsAsked.empty());
    EXPECT_EQ(ui->celular.valorEats->text, "");
}

// Perto and Empate are both 30 from the rider at the origin. A later place has to be strictly
// nearer to replace an earlier one, so Perto stays.
TEST_F(PhoneFixture, aGpsDestinationIsTheNearestPlaceTheEarlierOnATieAndNoneDuringAJob) {
    Build();
    auto& houses = ui->targetGPS.casas;
    AddPlace(houses, "Longe", {50, 0, 0});
    Place first = AddPlace(houses, "Perto", {0, 0, 30});
    AddPlace(houses, "Empate", {-30, 0, 0});
    phone->setDestinoCasa();
    EXPECT_EQ(phone->destinoGPS.get(), first.get());
    EXPECT_FLOAT_EQ(phone->menorDistanciaGPS, 30.0f);
    EXPECT_TRUE(gps->gpsAtivado);
    EXPECT_EQ(gps->destinoNome, "Perto");

    // During a job the route of the job stays and clearing does nothing.
    ui->targetGPS.entregando = true;
    // At a distance of 5 the hospital would be chosen if the search were carried out, so the
    // unchanged name shows that the refusal left the route alone.
    AddPlace(ui->targetGPS.hospitais, "Hospital", {5, 0, 0});
    phone->setDestinoHospital();
    EXPECT_EQ(message->text, "Não é possivel utilizar o GPS enquanto realiza uma entrega.");
    EXPECT_EQ(gps->destinoNome, "Perto");
    // Both refusals use the same sentence. Without emptying the text, the second check would pass
    // on what the first one wrote.
    message->text.clear();
    phone->setDestinoMoto();
    EXPECT_EQ(message->text, "Não é possivel utilizar o GPS enquanto realiza uma entrega.");
    phone->finalizarGPS();
    EXPECT_TRUE(gps->gpsAtivado);

    ui->targetGPS.entregando = false;
    phone->setDestinoMoto();
    EXPECT_EQ(gps->destinoNome, "Moto");
    phone->finalizarGPS();
    EXPECT_FALSE(gps->gpsAtivado);
    // Clearing the route puts the best distance back to a huge value, so that any ordinary place
    // can beat it. A leftover 30 could shut out a place 50 away.
    EXPECT_FLOAT_EQ(phone->menorDistanciaGPS, 10000000.0f);

    // An empty list has no destination: the GPS stays off.
    phone->setDestinoOficina();
    EXPECT_FALSE(gps->gpsAtivado);
}

// The two expected prices fit 5 plus a hundredth of the distance: 1500 gives 20 and 3000 gives 35.
TEST_F(PhoneFixture, aRideIsPricedForTheNearestPlaceOfItsOwnListEveryTime) {
    Build();
    AddPlace(ui->targetGPS.casas, "Casa", {1500, 0, 0});
    // The garage is farther away than the house. If the best distance of 1500 were carried over
    // from the first search, 3000 could not beat it and the house would remain the destination.
    Place garage = AddPlace(ui->targetGPS.garagens, "Garagem", {0, 0, -3000});
    phone->IrCasa();
    EXPECT_FLOAT_EQ(phone->valorViagemUB, 20.0f);
    EXPECT_EQ(ui->celular.txtValorUB->text, "20,00");
    EXPECT_TRUE(ui->celular.panelCobrancaUB->activeSelf());
    // Opened without confirming or cancelling: the garage's offer is still the garage's.
    phone->IrGaragem();
    EXPECT_EQ(phone->destinoUB.get(), garage.get());
    EXPECT_FLOAT_EQ(phone->valorViagemUB, 35.0f);
    EXPECT_EQ(ui->celular.txtValorUB->text, "35,00");
}

// An offer lasts until it is taken or cancelled. The refusal on the motorcycle does not use it up:
// the next Confirmar on foot goes through without another IrCasa and leaves 100 - 20 = 80.
TEST_F(PhoneFixture, confirmingARideChargesAndMovesOnFootRefusesOnTheMotorcycleAndNeedsAnOffer) {
    Build();
    record().VombroCoin = 100.0f;
    Place house = AddPlace(ui->targetGPS.casas, "Casa", {1500, 0, 0});

    phone->Confirmar();  // nothing offered yet
    EXPECT_FLOAT_EQ(money(), 100.0f);
    EXPECT_EQ(player->position(), (Vector3{0, 0, 0}));

    phone->IrCasa();
    bike->naMoto = true;
    phone->Confirmar();
    EXPECT_EQ(message->text, "Não é possivel realizar viagem em cima da Moto.");
    EXPECT_FLOAT_EQ(money(), 100.0f);
    EXPECT_EQ(player->position(), (Vector3{0, 0, 0}));

    bike->naMoto = false;
    phone->Confirmar();
    EXPECT_EQ(message->text, "Viagem realizada com sucesso, obrigado por utilizar nossos serviços.");
    EXPECT_FLOAT_EQ(money(), 80.0f);
    EXPECT_EQ(player->position(), house->position());
    EXPECT_FLOAT_EQ(phone->menorDistanciaUB, 10000000.0f);

    phone->Confirmar();  // the offer was taken
    EXPECT_FLOAT_EQ(money(), 80.0f);

    // The earlier offer is spent, so a fresh one is needed here. Otherwise Cancelar would have
    // nothing to drop and the last check would only repeat the one above.
    phone->IrCasa();
    phone->Cancelar();
    phone->Confirmar();
    EXPECT_FLOAT_EQ(money(), 80.0f) << "a dropped offer cannot be taken";
}

// The balance goes from 70 to 20 to -30. On the second call the motorcycle already stands at the
// tow point, yet the tow is charged all the same.
TEST_F(PhoneFixture, theTowCostsFiftyEachTimeAndNothingWithoutAMotorcycle) {
    Build();
    record().VombroCoin = 70.0f;
    phone->reboque();
    EXPECT_EQ(motoRoot->position(), towPoint->position());
    EXPECT_FLOAT_EQ(money(), 20.0f);
    phone->reboque();
    EXPECT_FLOAT_EQ(money(), -30.0f) << "no balance check: the wallet lets it go below zero";

    // With an empty reference there is nothing to move, and the charge has to be left out along
    // with the move.
    ui->componentes.moto = {};
    phone->reboque();
    EXPECT_FLOAT_EQ(money(), -30.0f);
}

// A level of -1 gives an empty text and a full gauge. On the gauge it looks the same as 1.0, so
// the text is what tells the two apart.
TEST_F(PhoneFixture, theBatteryShowsItsPercentAndGaugeOnlyWhenTheLevelChangesAndNoneMeansMains) {
    Build();
    struct Case {
        float level;
        const char* text;
        float fill;
    } cases[] = {{0.5f, "50%", 0.5f}, {-1.0f, "", 1.0f}, {1.0f, "100%", 1.0f}, {0.37f, "37%", 0.37f}};
    for (const Case& c : cases) {
        battery = c.level;
        // A single frame has to be enough for a new level to reach both the text and the gauge.
        world.Frame(0.02f);
        EXPECT_EQ(ui->celular.txt_porcentagemBateria->text, c.text);
        EXPECT_FLOAT_EQ(ui->celular.img_bateria->fillAmount(), c.fill);
        EXPECT_FLOAT_EQ(phone->valorantigoBateria, c.level);
    }
    // The level is still 0.37 from the last case, so this word survives the frame only if the
    // phone leaves the text alone.
    ui->celular.txt_porcentagemBateria->text = "mexido";
    world.Frame(0.02f);
    EXPECT_EQ(ui->celular.txt_porcentagemBateria->text, "mexido") << "an unchanged level is not rewritten";
}

// Modes 1 and 2 show different control sets but share the axis SetaHorizontal. Mode 3 and quality
// 7 match no choice: no set is shown, no toggle is on and the axis stays empty.
TEST_F(PhoneFixture, theSavedControlModeAndQualityAreAppliedAtStart) {
    struct Case {
        int mode;
        engine::Ref<engine::Object> Classes::Controles::*shown;  // null: none
        engine::Ref<engine::Toggle> Classes::Controles::*toggle;
        const char* axis;
        int quality;
        engine::Ref<engine::Toggle> Classes::Qualidades::*qualityToggle;
    } cases[] = {
        {0, &Classes::Controles::controlesInclinacao, &Classes::Controles::toggleInclinacao,
         "InclinacaoHorizontal", 0, &Classes::Qualidades::toggleBaixa},
        {1, &Classes::Controles::controlesGuidao, &Classes::Controles::toggleGuidao, "SetaHorizontal", 1,
         &Classes::Qualidades::toggleMedia},
        {2, &Classes::Controles::controlesSetas, &Classes::Controles::toggleSetas, "SetaHorizontal", 2,
         &Classes::Qualidades::toggleAlta},
        {3, nullptr, nullptr, "", 7, nullptr},
    };
    for (const Case& c : cases) {
        // The lambda fills in the record as part of the build, so the phone already finds these
        // values when it starts.
        Build([&](Save::DadosSave& r) {
            r.dadosGame.ControlesMode = c.mode;
            r.dadosGame.Qualidade = c.quality;
            r.dadosPlayer.NomeJogador = "Ana";
        });
        EXPECT_EQ(ui->celular.nome->text, "Ana");
        // A null member pointer equals none of those listed, so for mode 3 the same comparison
        // requires all three sets to be off.
        for (auto set : {&Classes::Controles::controlesInclinacao, &Classes::Controles::controlesGuidao,
                         &Classes::Controles::controlesSetas})
            EXPECT_EQ((ui->controles.*set)->activeSelf(), set == c.shown) << "mode " << c.mode;
        for (auto t : {&Classes::Controles::toggleInclinacao, &Classes::Controles::toggleGuidao,
                       &Classes::Controles::toggleSetas})
            EXPECT_EQ((ui->controles.*t)->isOn(), t == c.toggle) << "mode " << c.mode;
        for (auto t : {&Classes::Qualidades::toggleBaixa, &Classes::Qualidades::toggleMedia,
                       &Classes::Qualidades::toggleAlta})
            EXPECT_EQ((ui->qualidades.*t)->isOn(), t == c.qualityToggle) << "quality " << c.quality;
        EXPECT_EQ(hub->stringHorizontal, c.axis);
        // Setting the toggles at start must not write another mode back into the record. The
        // unmatched 3 has to be kept as it is too.
        EXPECT_EQ(cv->dadosSaves.dadosGame.ControlesMode, c.mode);
    }
}

// A control button changes three things together: the visible set, the steering axis in the hub
// and the saved mode. Going from mode 2 to mode 0 shows that the previous set is switched off when
// the next one comes on.
TEST_F(PhoneFixture, theSettingButtonsSwitchTheControlSetTheSteeringAxisAndTheQuality) {
    Build();
    phone->BikeSetaAntiga();
    EXPECT_TRUE(ui->controles.controlesSetas->activeSelf());
    EXPECT_FALSE(ui->controles.controlesInclinacao->activeSelf());
    EXPECT_EQ(hub->stringHorizontal, "SetaHorizontal");
    EXPECT_EQ(cv->dadosSaves.dadosGame.ControlesMode, 2);
    phone->BikeInclinacao();
    EXPECT_FALSE(ui->controles.controlesSetas->activeSelf());
    EXPECT_TRUE(ui->controles.controlesInclinacao->activeSelf());
    EXPECT_EQ(hub->stringHorizontal, "InclinacaoHorizontal");
    EXPECT_EQ(cv->dadosSaves.dadosGame.ControlesMode, 0);

    phone->Qualidades(0);
    // The choice has to reach both the running settings and the record. With the record alone it
    // would not show before the next start.
    EXPECT_EQ(world.System<engine::QualitySettings>().level(), 0);
    EXPECT_EQ(cv->dadosSaves.dadosGame.Qualidade, 0);
}

// Only the photo page has an address in the store, so instagram opens that one and the other three
// fall back to their defaults. The list is compared in the order of the calls.
TEST_F(PhoneFixture, theFourPagesOpenTheirSetAddressOrTheDefault) {
    Build();
    // The process id in the name keeps test processes running side by side from sharing one file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("phone-pages-" + std::to_string(::getpid()) + ".json");
    // A file left by an earlier process with the same id could bring its addresses along, so it is
    // removed before the store opens.
    std::filesystem::remove(file);
    engine::SettingsStore store(file);
    store.SetString(CelularBehaviour::kPaginaFotos, "https://fotos.example/quirandel");
    phone->settings = &store;
    phone->youtube();
    phone->instagram();
    phone->facebook();
    phone->maisApps();
    EXPECT_EQ(opened, (std::vector<std::string>{
                          CelularBehaviour::kPaginaVideosPadrao, "https://fotos.example/quirandel",
                          CelularBehaviour::kPaginaSocialPadrao, CelularBehaviour::kPaginaAppsPadrao}));
    std::filesystem::remove(file);
}

TEST_F(PhoneFixture, theOriginMoveTakesTheRiderToTheWorldsZero) {
    Build();
    // All three coordinates start away from zero, so each of them has to be reset for the check to
    // pass.
    player->SetPosition({120, 3, -40});
    phone->IrZero();
    EXPECT_EQ(player->position(), (Vector3{0, 0, 0}));
}

// The scene changes while a two second timer is pending. Three seconds of frames run past the
// moment it was due, and a timer that survived the change would then find no Interface to work on.
TEST_F(PhoneFixture, theCharacterSelectorLoadsItsSceneAndTheWheelsPendingTimerDiesWithTheOldOne) {
    Build();
    // The new scene has no Interface of its own, so Instance is null at the end only if the old
    // one gave it up when its scene went away.
    world.scenes.Register("Escolha_Personagem", [](engine::Scene& s) { s.CreateObject("Selector"); });
    phone->Pagamento(100.0f, 2.0f);  // leaves a timer that reaches for the registry
    phone->SeletorPersonagem();
    RunFor(3.0f);
    EXPECT_EQ(world.scene().name(), "Escolha_Personagem");
    EXPECT_EQ(Interface::Instance, nullptr);
}
