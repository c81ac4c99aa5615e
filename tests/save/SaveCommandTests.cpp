#include <gtest/gtest.h>
#include "tests/platform/TempDir.h"
#include "tests/support/RunQuirandel.h"

namespace {

using quirandel::testing_support::QuirandelRun;

QuirandelRun Quirandel(const std::string& args) { return quirandel::testing_support::RunQuirandel(args); }

class SaveCommandTest : public ::testing::Test {
protected:
    std::string Dirs() const {
        return " --data-dir " + (dir / "data").string() + " --config-dir " + (dir / "config").string();
    }
    TempDir dir;
    std::filesystem::path save = dir / "data" / "Quirandel.json";
};

}  // namespace

TEST_F(SaveCommandTest, aRecordWrittenWithTheToolIsShownBackAndTheSaveIsWhereThePathSays) {
    WriteAll(dir / "r.json", R"({"dadosPlayer":{"NomeJogador":"Zé","Nivel":7}})");
    QuirandelRun w = Quirandel("save write " + (dir / "r.json").string() + Dirs());
    ASSERT_EQ(w.exitCode, 0) << w.out;

    QuirandelRun path = Quirandel("save path" + Dirs());
    EXPECT_EQ(path.out, save.string() + "\n");

    QuirandelRun show = Quirandel("save show" + Dirs());
    EXPECT_EQ(show.exitCode, 0) << show.out;
    EXPECT_EQ(show.out.rfind("{\"dadosGame\":{\"DiaAtual\":21,", 0), 0u) << show.out;
    EXPECT_NE(show.out.find("\"NomeJogador\":\"Zé\",\"Nivel\":7,"), std::string::npos);

    QuirandelRun pretty = Quirandel("save show --pretty --file " + save.string() + Dirs());
    EXPECT_NE(pretty.out.find("\n    \"Nivel\": 7,\n"), std::string::npos) << pretty.out;

    // A second write keeps the first as the backup.
    ASSERT_EQ(Quirandel("save write " + (dir / "r.json").string() + Dirs()).exitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "Quirandel.json.bak"));
}

TEST_F(SaveCommandTest, badInputIsExplainedExitsNonZeroAndChangesNothing) {
    WriteAll(dir / "r.json", R"({"dadosPlayer":{"Nivel":2}})");
    ASSERT_EQ(Quirandel("save write " + (dir / "r.json").string() + Dirs()).exitCode, 0);
    const std::string before = ReadAll(save);

    struct Case {
        const char* name;
        std::string content;  // of the JSON file given to write; none: the file is missing
        const char* says;
    };
    const Case cases[] = {
        {"notJson", "{\"dadosPlayer\":", "not JSON"},
        {"notAnObject", "[1,2]", "not a save record"},
        {"empty", "", "the file is empty"},
    };
    for (const Case& c : cases) {
        WriteAll(dir / "bad.json", c.content);
        QuirandelRun r = Quirandel("save write " + (dir / "bad.json").string() + Dirs());
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.name << ": " << r.out;
        EXPECT_EQ(ReadAll(save), before) << c.name;
    }
    QuirandelRun missing = Quirandel("save write " + (dir / "none.json").string() + Dirs());
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.out.find("cannot open"), std::string::npos);
}

TEST_F(SaveCommandTest, showingAnUnreadableSaveSaysWhyAndLeavesTheFileWhereItIs) {
    std::filesystem::create_directories(dir / "data");
    WriteAll(save, "this is no save");
    QuirandelRun r = Quirandel("save show" + Dirs());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("cannot read the save"), std::string::npos) << r.out;
    EXPECT_EQ(ReadAll(save), "this is no save");
    EXPECT_EQ(CountEntries(dir / "data"), 1);

    QuirandelRun none = Quirandel("save show --file " + (dir / "nothing.json").string() + Dirs());
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.out.find("there is no save file"), std::string::npos);
}
