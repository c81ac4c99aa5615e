/*
 * Pins the JSON form of the save record: Write turns a DadosSave into text, Read turns text back
 * into an optional record, and Pretty indents text as it stands. Reading tests mostly compare
 * against a default record with the expected members changed, so a member touched by mistake shows
 * up too. Read answers on two channels: no record plus an error text, or a record plus a list of
 * what it ignored. The CloudVariables test instead reaches the live record through the static
 * Instance, which needs a scene holding the component first.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>

#include <nlohmann/json.hpp>

#include "RecordGenerator.h"
#include "engine/loop/World.h"
#include "engine/scene/Scene.h"
#include "save/CloudVariables.h"
#include "save/SaveJson.h"

using namespace Save;

TEST(SaveJson, aFreshRecordIsWrittenCompactWithEveryDefaultInFieldOrder) {
    const std::string text = SaveJson::Write(DadosSave{});
    EXPECT_EQ(text.find(' '), std::string::npos);
    // rfind with position 0 can match only at the very start, so this is a prefix test. Whole
    // floats keep their ".0" (6.0) while integers have none (21).
    EXPECT_EQ(text.rfind("{\"dadosGame\":{\"DiaAtual\":21,\"MesAtual\":4,\"AnoAtual\":2020,\"HoraAtual\":6.0,"
                         "\"MinutosAtual\":0.0,\"Qualidade\":1,\"ControlesMode\":0,"
                         "\"MapaPosition\":{\"x\":0.0,\"y\":0.0,\"z\":0.0},"
                         "\"MapaRotation\":{\"x\":0.0,\"y\":0.0,\"z\":0.0,\"w\":0.0},\"sensibilidade\":4.0},"
                         "\"dadosPlayer\":{\"NomeJogador\":\"Ciclano\",\"Nivel\":1,",
                         0),
              0u)
        << text.substr(0, 400);

    // ordered_json keeps members as the text has them. Plain nlohmann::json sorts by key, which
    // would put dadosFan125 first and hide the written order.
    auto root = nlohmann::ordered_json::parse(text);
    std::vector<std::string> members;
    for (auto& [key, value] : root.items()) members.push_back(key);
    EXPECT_EQ(members, (std::vector<std::string>{"dadosGame", "dadosPlayer", "dadosMobilete", "dadosFan125",
                                                 "dadosStart", "dadosPan160", "dadosTifan2016",
                                                 "dadosTifan2018", "dadosTifan2019", "dadosTifan2020",
                                                 "dadosHornet2010", "dadosHornet2014"}));
    EXPECT_EQ(root["dadosPlayer"]["VombroCoin"], 500.0);
    EXPECT_EQ(root["dadosPlayer"]["SaveCamisas"], nlohmann::ordered_json::array());
    for (auto& [key, value] : root.items()) {
        if (key == "dadosGame" || key == "dadosPlayer") continue;
        EXPECT_EQ(value["primeiraVezDaMoto"], true) << key;
        EXPECT_EQ(value["Pintura"], nlohmann::ordered_json::array()) << key;
        EXPECT_EQ(value["rotation"].dump(), R"({"x":0.0,"y":-90.0,"z":0.0,"w":0.0})") << key;
        // The first and last members bracket a model's field order without spelling out the fields
        // between them.
        EXPECT_EQ(value.begin().key(), "primeiraVezDaMoto");
        EXPECT_EQ((--value.end()).key(), "vidaRabeta");
    }
}

TEST(SaveJson, floatsAreWrittenAsTheirShortestText) {
    DadosSave r;
    r.dadosGame.HoraAtual = 0.1f;
    r.dadosPlayer.VombroCoin = 1234.56f;
    const std::string text = SaveJson::Write(r);
    // The comma in the searched text closes the number. Had the float been widened to double
    // before printing, 0.1f would appear as 0.10000000149011612 and not match.
    EXPECT_NE(text.find("\"HoraAtual\":0.1,"), std::string::npos);
    EXPECT_NE(text.find("\"VombroCoin\":1234.56,"), std::string::npos);
}

TEST(SaveJson, anyRecordReadsBackEqualWithFloatsBitForBit) {
    RecordGenerator generator(20261223);
    for (int i = 0; i < 300; ++i) {
        // The generator has to keep to finite floats: NaN and infinity are written as null and
        // come back as the default, so such a record would not compare equal.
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
    // Only this member leaves the text. Level 9 differs from the default 1, so the last check
    // shows that the gap costs the other sections nothing.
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
    // Numbers convert between whole and float where they fit, cutting towards zero: -2.9 gives -2,
    // not -3. A wrong type or a value out of range keeps the default instead of being clamped or
    // wrapped; 4294967296 is 2^32 and would wrap to 0 in 32 bits. Objects are read member by
    // member, so {"y":1} leaves x and z alone, but a list does not stand in for a rotation.
    // Unknown members are passed over however deeply they nest.
    const Case cases[] = {
        {R"({"dadosPlayer":{"Nivel":3.0}})", [](DadosPlayer& p) { p.Nivel = 3; }},
        {R"({"dadosPlayer":{"Nivel":-2.9}})", [](DadosPlayer& p) { p.Nivel = -2; }},
        {R"({"dadosPlayer":{"VombroCoin":7}})", [](DadosPlayer& p) { p.VombroCoin = 7.0f; }},
        {R"({"dadosPlayer":{"Nivel":"3","NomeJogador":null,"VidaPlayer":true}})", [](DadosPlayer&) {}},
        {R"({"dadosPlayer":{"Nivel":1e40,"Exp":4294967296,"VombroCoin":1e39}})", [](DadosPlayer&) {}},
        {R"({"dadosPlayer":{"SaveCamisas":[true,1],"SaveShorts":[false,true]}})",
         [](DadosPlayer& p) {
             // One entry that is not a boolean drops the whole list: [true,1] leaves SaveCamisas
             // at its empty default rather than [true], while the list beside it is still taken.
             p.SaveShorts = {false, true};
         }},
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
        // Checked for each case so that trouble in the rider's section cannot spill into the
        // game's.
        EXPECT_EQ(r->dadosGame, DadosGame{}) << c.text;
    }
}

TEST(SaveJson, textThatHoldsNoRecordSaysSo) {
    // Starts non-empty to prove that Read clears the text when there is no error to report.
    std::string error = "stale";
    EXPECT_FALSE(SaveJson::Read("", &error));
    EXPECT_EQ(error, "") << "an empty text is no record, not an error";
    // "[]" and "42" are valid JSON but not objects, and a complete object followed by more text is
    // refused too. A single space counts as an error, unlike the empty text above.
    for (const char* text : {"[]", "42", "\"dadosGame\"", "{\"dadosGame\":", "nul", "{} trailing", " "}) {
        EXPECT_FALSE(SaveJson::Read(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(SaveJson, aFloatThatIsNoNumberIsWrittenAsNullAndReadAsTheDefault) {
    DadosSave r;
    // JSON has no NaN or infinity, so both go out as null. They come back as the member's own
    // default, 500 and 6, not as zero.
    r.dadosPlayer.VombroCoin = std::nanf("");
    r.dadosGame.HoraAtual = INFINITY;
    std::optional<DadosSave> back = SaveJson::Read(SaveJson::Write(r));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->dadosPlayer.VombroCoin, 500.0f);
    EXPECT_EQ(back->dadosGame.HoraAtual, 6.0f);
}

TEST(CloudVariables, modelRecordsAreReachedByTheEnumerationAndNothingOutsideIt) {
    engine::World world;
    world.BuildScene("start",
                     [](engine::Scene& s) { s.CreateObject("holder")->AddComponent<CloudVariables>(); });
    ASSERT_NE(CloudVariables::Instance, nullptr);
    // A reference into the component, so the addresses below can be compared and later changes
    // show through it. It is valid only while the world keeps that component.
    DadosSave& root = CloudVariables::Instance->dadosSaves;

    // Equal addresses mean the caller gets the live record, not a copy: what is changed through
    // the pointer is part of the next save.
    EXPECT_EQ(CloudVariables::GetInformacoesMoto(Motos::Tifan2019), &root.dadosTifan2019);
    EXPECT_EQ(CloudVariables::GetInformacoesMoto(Motos::Mobilete), &root.dadosMobilete);
    EXPECT_EQ(CloudVariables::GetInformacoesMoto(Motos::Hornet2014), &root.dadosHornet2014);
    // The record holds ten models; 10 and -1 give null rather than a neighbouring record.
    EXPECT_EQ(CloudVariables::GetInformacoesMoto(static_cast<Motos>(10)), nullptr);
    EXPECT_EQ(CloudVariables::GetInformacoesMoto(static_cast<Motos>(-1)), nullptr);

    DadosMoto fitted;
    fitted.currentCanos = "Esportivo";
    CloudVariables::SetInformacoesMoto(Motos::Pan160, fitted);
    EXPECT_EQ(root.dadosPan160.currentCanos, "Esportivo");
    // A copy by value, since root itself would follow any change. Setting a model outside the
    // enumeration must leave the record untouched.
    const DadosSave before = root;
    CloudVariables::SetInformacoesMoto(static_cast<Motos>(10), DadosMoto{});
    EXPECT_EQ(root, before);
}

// The shortest text of the largest float ("3.4028235e+38") lies just above it as a double; it and
// every other finite float must come back bit for bit, as must a text written elsewhere.
TEST(SaveJson, floatsAtTheEdgeOfTheirRangeReadBackBitForBit) {
    const float edges[] = {std::numeric_limits<float>::max(),
                           -std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::denorm_min(),
                           -std::numeric_limits<float>::denorm_min(),
                           std::nextafter(std::numeric_limits<float>::max(), 0.0f),
                           -0.0f};
    for (float f : edges) {
        DadosSave r;
        r.dadosGame.HoraAtual = f;
        std::optional<DadosSave> back = SaveJson::Read(SaveJson::Write(r));
        ASSERT_TRUE(back);
        // Compared as bits because -0.0f == 0.0f holds, so a lost sign would pass an ordinary
        // comparison.
        EXPECT_EQ(std::bit_cast<uint32_t>(back->dadosGame.HoraAtual), std::bit_cast<uint32_t>(f)) << f;
    }
    // These magnitudes lie above the largest float, about 3.40282346639e38, but below the midpoint
    // to 2^128, about 3.40282356780e38, so they round back to it. A reader that compared the
    // double with the float maximum would reject them.
    for (const char* text : {"3.40282347e38", "3.4028235e+38", "-3.40282356e38"}) {
        std::optional<DadosSave> r =
            SaveJson::Read(std::string(R"({"dadosGame":{"HoraAtual":)") + text + "}}");
        ASSERT_TRUE(r);
        EXPECT_EQ(std::abs(r->dadosGame.HoraAtual), std::numeric_limits<float>::max()) << text;
    }
    // Halfway to 2^128 and beyond rounds to no finite float: the default stays.
    std::optional<DadosSave> beyond =
        SaveJson::Read(R"({"dadosGame":{"HoraAtual":3.4028235677973366164e38}})");
    ASSERT_TRUE(beyond);
    EXPECT_EQ(beyond->dadosGame.HoraAtual, 6.0f);
}

TEST(SaveJson, everyMemberThatIsDroppedOrDefaultedIsNamed) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> ignored;  // the start of each line, in order
    };
    // Lines follow the record's field order, not the text's: NomeJogador is named before Nivel
    // although the text has them the other way round. Each starts with the path to the member,
    // with list entries counted from 0. A fraction is reported even though its whole part can be
    // used. 9223372036854775808 is 2^63, one past the signed 64-bit range, and -2147483649 is one
    // below the 32-bit range.
    const Case cases[] = {
        {"clean", R"({"dadosPlayer":{"Nivel":3,"SaveCamisas":[true,false]}})", {}},
        {"wrongType",
         R"({"dadosPlayer":{"Nivel":"3","NomeJogador":5}})",
         {"/dadosPlayer/NomeJogador: a number where a text",
          "/dadosPlayer/Nivel: a text where a whole number"}},
        {"nanString",
         R"({"dadosGame":{"HoraAtual":"NaN"}})",
         {"/dadosGame/HoraAtual: a text where a number"}},
        {"floatOutOfRange",
         R"({"dadosGame":{"MinutosAtual":1e39}})",
         {"/dadosGame/MinutosAtual: 1e+39 is beyond"}},
        {"intPast2to63",
         R"({"dadosPlayer":{"Exp":9223372036854775808}})",
         {"/dadosPlayer/Exp: 9223372036854775808 is beyond"}},
        {"intPast2to31",
         R"({"dadosPlayer":{"Exp":-2147483649}})",
         {"/dadosPlayer/Exp: -2147483649 is beyond"}},
        {"fraction", R"({"dadosPlayer":{"Exp":2.5}})", {"/dadosPlayer/Exp: 2.5 is not a whole number"}},
        {"unknown",
         R"({"dadosGame":{"Hora":1},"extra":[]})",
         {"/dadosGame/Hora: not a member", "/extra: not a member"}},
        {"onlyUnknown",
         R"({"extra":1})",
         {"/extra: not a member", "/: holds none of the save record's members"}},
        {"empty", "{}", {"/: holds none of the save record's members"}},
        {"listEntry", R"({"dadosFan125":{"canos":[true,1]}})", {"/dadosFan125/canos: entry 1 is a number"}},
        {"colour",
         R"({"dadosFan125":{"Pintura":[{"r":1,"q":2}]}})",
         {"/dadosFan125/Pintura/0/q: not a member"}},
        {"nullFloat", R"({"dadosFan125":{"gasolina":null}})", {"/dadosFan125/gasolina: null where a number"}},
        {"notAnObject", R"({"dadosGame":[]})", {"/dadosGame: a list where an object"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> ignored;
        // Ignored members do not make Read fail; even "{}" yields a record, with a line for the
        // root. The error pointer may be null.
        ASSERT_TRUE(SaveJson::Read(c.text, nullptr, &ignored)) << c.name;
        // Stops here on a mismatch, so the loop below cannot index past the expected lines.
        ASSERT_EQ(ignored.size(), c.ignored.size()) << c.name << ": " << ::testing::PrintToString(ignored);
        for (size_t i = 0; i < ignored.size(); ++i)
            EXPECT_EQ(ignored[i].rfind(c.ignored[i], 0), 0u) << c.name << ": " << ignored[i];
    }
}

// An insertion-ordered object looks members up one by one, which made this input take minutes.
TEST(SaveJson, aRecordAmongHundredsOfThousandsOfUnknownMembersIsStillRead) {
    std::string text = R"({"dadosPlayer":{"Nivel":9)";
    for (int i = 0; i < 300000; ++i) text += ",\"k" + std::to_string(i) + "\":0";
    text += R"(},"list":[)";
    for (int i = 0; i < 100000; ++i) text += std::string(i ? "," : "") + R"({"a":1,"b":2})";
    text += "]}";
    std::vector<std::string> ignored;
    std::optional<DadosSave> r = SaveJson::Read(text, nullptr, &ignored);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->dadosPlayer.Nivel, 9);
    // One line for each of the 300000 unknown keys plus one for "list". An unknown member is
    // reported once, without a line for what it contains.
    EXPECT_EQ(ignored.size(), 300001u);
}

TEST(SaveJson, prettyIndentsAnyDepthUpToItsLimitAndRefusesDeeperWithoutRecursing) {
    // Numbers and escapes are copied as written: 2.50 keeps its zero, where parsing and dumping
    // would give 2.5. Empty objects and lists stay on one line.
    EXPECT_EQ(SaveJson::Pretty(R"({"a":[1,2.50,{}],"b":{"c":"x\"\u0001"},"d":[]})"),
              "{\n  \"a\": [\n    1,\n    2.50,\n    {}\n  ],\n  \"b\": {\n    \"c\": \"x\\\"\\u0001\"\n  "
              "},\n  \"d\": []\n}");
    const std::string record = SaveJson::Write(DadosSave{});
    EXPECT_EQ(SaveJson::Pretty(record), nlohmann::ordered_json::parse(record).dump(2));

    // The brackets balance, so depth is the only ground for refusal. One call per level would put
    // 80000 frames on the stack.
    std::string deep = std::string(80000, '[') + std::string(80000, ']');
    std::string error;
    EXPECT_FALSE(SaveJson::Pretty(deep, &error));
    EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;
    // Unfinished text gets a different message from text that is too deep, so a caller can tell
    // them apart.
    std::string broken = "{\"a\":";
    EXPECT_FALSE(SaveJson::Pretty(broken, &error));
    EXPECT_NE(error.find("not JSON"), std::string::npos) << error;
}
