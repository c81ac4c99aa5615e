#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/loop/World.h"
#include "engine/scene/Scene.h"
#include "save/CloudVariables.h"
#include "save/SaveJson.h"
#include "RecordGenerator.h"

using namespace Save;


TEST(SaveJson, aFreshRecordIsWrittenCompactWithEveryDefaultInFieldOrder) {
    const std::string text = SaveJson::Write(DadosSave{});
    EXPECT_EQ(text.find(' '), std::string::npos);
    EXPECT_EQ(text.rfind(
                  "{\"dadosGame\":{\"DiaAtual\":21,\"MesAtual\":4,\"AnoAtual\":2020,\"HoraAtual\":6.0,"
                  "\"MinutosAtual\":0.0,\"Qualidade\":1,\"ControlesMode\":0,"
                  "\"MapaPosition\":{\"x\":0.0,\"y\":0.0,\"z\":0.0},"
                  "\"MapaRotation\":{\"x\":0.0,\"y\":0.0,\"z\":0.0,\"w\":0.0},\"sensibilidade\":4.0},"
                  "\"dadosPlayer\":{\"NomeJogador\":\"Ciclano\",\"Nivel\":1,",
                  0),
              0u)
        << text.substr(0, 400);

    auto root = nlohmann::ordered_json::parse(text);
    std::vector<std::string> members;
    for (auto& [key, value] : root.items()) members.push_back(key);
    EXPECT_EQ(members, (std::vector<std::string>{"dadosGame", "dadosPlayer", "dadosMobilete", "dadosFan125",
                                                 "dadosStart", "dadosPan160", "dadosTifan2016", "dadosTifan2018",
                                                 "dadosTifan2019", "dadosTifan2020", "dadosHornet2010",
                                                 "dadosHornet2014"}));
    EXPECT_EQ(root["dadosPlayer"]["VombroCoin"], 500.0);
    EXPECT_EQ(root["dadosPlayer"]["SaveCamisas"], nlohmann::ordered_json::array());
    for (auto& [key, value] : root.items()) {
        if (key == "dadosGame" || key == "dadosPlayer") continue;
        EXPECT_EQ(value["primeiraVezDaMoto"], true) << key;
        EXPECT_EQ(value["Pintura"], nlohmann::ordered_json::array()) << key;
        EXPECT_EQ(value["rotation"].dump(), R"({"x":0.0,"y":-90.0,"z":0.0,"w":0.0})") << key;
        EXPECT_EQ(value.begin().key(), "primeiraVezDaMoto");
        EXPECT_EQ((--value.end()).key(), "vidaRabeta");
    }
}

TEST(SaveJson, floatsAreWrittenAsTheirShortestText) {
    DadosSave r;
    r.dadosGame.HoraAtual = 0.1f;
    r.dadosPlayer.VombroCoin = 1234.56f;
    const std::string text = SaveJson::Write(r);
    EXPECT_NE(text.find("\"HoraAtual\":0.1,"), std::string::npos);
    EXPECT_NE(text.find("\"VombroCoin\":1234.56,"), std::string::npos);
}

TEST(SaveJson, anyRecordReadsBackEqualWithFloatsBitForBit) {
    RecordGenerator generator(20261223);
    for (int i = 0; i < 300; ++i) {
        const DadosSave r = generator.Next();
        const std::string text = SaveJson::Write(r);
        std::optional<DadosSave> back = SaveJson::Read(text);
        ASSERT_TRUE(back) << text;
        ASSERT_EQ(*back, r) << text;
        // Equal texts also tell -0 from 0, which == does not.
        ASSERT_EQ(SaveJson::Write(*back), text);
    }
}

TEST(SaveJson, aTextWithoutOneModelGivesThatModelItsDefaults) {
    DadosSave r;
    r.dadosHornet2014.gasolina = 3.0f;
    r.dadosHornet2014.primeiraVezDaMoto = false;
    r.dadosPlayer.Nivel = 9;
    auto json = nlohmann::ordered_json::parse(SaveJson::Write(r));
    json.erase("dadosHornet2014");
    std::optional<DadosSave> back = SaveJson::Read(json.dump());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->dadosHornet2014, DadosMoto{});
    EXPECT_EQ(back->dadosPlayer.Nivel, 9);
}

TEST(SaveJson, theReaderTakesWhatFitsAndLeavesDefaultsForTheRest) {
    struct Case {
        const char* text;
        std::function<void(DadosPlayer&)> expect;  // applied to a default rider
    };
    const Case cases[] = {
        {R"({"dadosPlayer":{"Nivel":3.0}})", [](DadosPlayer& p) { p.Nivel = 3; }},
        {R"({"dadosPlayer":{"Nivel":-2.9}})", [](DadosPlayer& p) { p.Nivel = -2; }},
        {R"({"dadosPlayer":{"VombroCoin":7}})", [](DadosPlayer& p) { p.VombroCoin = 7.0f; }},
        {R"({"dadosPlayer":{"Nivel":"3","NomeJogador":null,"VidaPlayer":true}})", [](DadosPlayer&) {}},
        {R"({"dadosPlayer":{"Nivel":1e40,"Exp":4294967296,"VombroCoin":1e39}})", [](DadosPlayer&) {}},
        {R"({"dadosPlayer":{"SaveCamisas":[true,1],"SaveShorts":[false,true]}})",
         [](DadosPlayer& p) { p.SaveShorts = {false, true}; }},
        {R"({"dadosPlayer":{"PlayerPosition":{"y":1},"PlayerRotation":[1,2,3,4]}})",
         [](DadosPlayer& p) { p.PlayerPosition.y = 1.0f; }},
        {R"({"dadosPlayer":5,"dadosGame":[]})", [](DadosPlayer&) {}},
        {R"({"nova":{"a":[[[[[[[[[[[[1]]]]]]]]]]]]},"dadosPlayer":{"apelido":"x","NomeJogador":"Bia"}})",
         [](DadosPlayer& p) { p.NomeJogador = "Bia"; }},
    };
    for (const Case& c : cases) {
        std::string error;
        std::optional<DadosSave> r = SaveJson::Read(c.text, &error);
        ASSERT_TRUE(r) << c.text << ": " << error;
        DadosPlayer expected;
        c.expect(expected);
        EXPECT_EQ(r->dadosPlayer, expected) << c.text;
        EXPECT_EQ(r->dadosGame, DadosGame{}) << c.text;
    }
}

TEST(SaveJson, textThatHoldsNoRecordSaysSo) {
    std::string error = "stale";
    EXPECT_FALSE(SaveJson::Read("", &error));
    EXPECT_EQ(error, "") << "an empty text is no record, not an error";
    for (const char* text : {"[]", "42", "\"dadosGame\"", "{\"dadosGame\":", "nul", "{} trailing", " "}) {
        EXPECT_FALSE(SaveJson::Read(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(SaveJson, aFloatThatIsNoNumberIsWrittenAsNullAndReadAsTheDefault) {
    DadosSave r;
    r.dadosPlayer.VombroCoin = std::nanf("");
    r.dadosGame.HoraAtual = INFINITY;
    std::optional<DadosSave> back = SaveJson::Read(SaveJson::Write(r));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->dadosPlayer.VombroCoin, 500.0f);
    EXPECT_EQ(back->dadosGame.HoraAtual, 6.0f);
}

TEST(CloudVariables, modelRecordsAreReachedByTheEnumerationAndNothingOutsideIt) {
    engine::World world;
    world.BuildScene("start", [](engine::Scene& s) { s.CreateObject("holder")->AddComponent<CloudVariables>(); });
    ASSERT_NE(CloudVariables::Instance, nullptr);
    DadosSave& root = CloudVariables::Instance->dadosSaves;

    EXPECT_EQ(CloudVariables::GetInformacoesMoto(Motos::Tifan2019), &root.dadosTifan2019);
    EXPECT_EQ(CloudVariables::GetInformacoesMoto(Motos::Mobilete), &root.dadosMobilete);
    EXPECT_EQ(CloudVariables::GetInformacoesMoto(Motos::Hornet2014), &root.dadosHornet2014);
    EXPECT_EQ(CloudVariables::GetInformacoesMoto(static_cast<Motos>(10)), nullptr);
    EXPECT_EQ(CloudVariables::GetInformacoesMoto(static_cast<Motos>(-1)), nullptr);

    DadosMoto fitted;
    fitted.currentCanos = "Esportivo";
    CloudVariables::SetInformacoesMoto(Motos::Pan160, fitted);
    EXPECT_EQ(root.dadosPan160.currentCanos, "Esportivo");
    const DadosSave before = root;
    CloudVariables::SetInformacoesMoto(static_cast<Motos>(10), DadosMoto{});
    EXPECT_EQ(root, before);
}
