#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>

#include "tests/platform/TempDir.h"

namespace {

struct RunResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

RunResult Quirandel(const std::string& args) {
    std::string cmd = std::string(QUIRANDEL_BINARY) + " " + args + " 2>&1";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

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
    RunResult w = Quirandel("save write " + (dir / "r.json").string() + Dirs());
    ASSERT_EQ(w.exitCode, 0) << w.output;

    RunResult path = Quirandel("save path" + Dirs());
    EXPECT_EQ(path.output, save.string() + "\n");

    RunResult show = Quirandel("save show" + Dirs());
    EXPECT_EQ(show.exitCode, 0) << show.output;
    EXPECT_EQ(show.output.rfind("{\"dadosGame\":{\"DiaAtual\":21,", 0), 0u) << show.output;
    EXPECT_NE(show.output.find("\"NomeJogador\":\"Zé\",\"Nivel\":7,"), std::string::npos);

    RunResult pretty = Quirandel("save show --pretty --file " + save.string() + Dirs());
    EXPECT_NE(pretty.output.find("\n    \"Nivel\": 7,\n"), std::string::npos) << pretty.output;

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
        RunResult r = Quirandel("save write " + (dir / "bad.json").string() + Dirs());
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.name << ": " << r.output;
        EXPECT_EQ(ReadAll(save), before) << c.name;
    }
    RunResult missing = Quirandel("save write " + (dir / "none.json").string() + Dirs());
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("cannot open"), std::string::npos);
}

TEST_F(SaveCommandTest, showingAnUnreadableSaveSaysWhyAndLeavesTheFileWhereItIs) {
    std::filesystem::create_directories(dir / "data");
    WriteAll(save, "this is no save");
    RunResult r = Quirandel("save show" + Dirs());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("cannot read the save"), std::string::npos) << r.output;
    EXPECT_EQ(ReadAll(save), "this is no save");
    EXPECT_EQ(CountEntries(dir / "data"), 1);

    RunResult none = Quirandel("save show --file " + (dir / "nothing.json").string() + Dirs());
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.output.find("there is no save file"), std::string::npos);
}
