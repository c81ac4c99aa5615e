/*
 * Runs the save commands of the program through RunQuirandel and judges them by exit code, printed
 * text and the files left on disk. Each run is given Dirs(), which points the data and config
 * directories into the test's temporary directory, so the save of whoever runs the tests is not
 * touched. Input files for the commands lie directly in that directory, beside data and config. A
 * test that needs a good save first makes one with save write, while damaged or unusual content is
 * put at the save's path by hand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "save/Encryption.h"
#include "tests/platform/TempDir.h"
#include "tests/support/RunQuirandel.h"

namespace {

using quirandel::testing_support::QuirandelRun;

QuirandelRun Quirandel(const std::string& args) { return quirandel::testing_support::RunQuirandel(args); }

class SaveCommandTest : public ::testing::Test {
protected:
    // Begins with a space so that it can be appended to a command. The paths go in without quotes,
    // so the temporary directory's path must not contain white space.
    std::string Dirs() const {
        return " --data-dir " + (dir / "data").string() + " --config-dir " + (dir / "config").string();
    }
    TempDir dir;
    // Built from dir, which therefore has to be declared first. The data directory does not exist
    // yet: save write creates it, and a test that places a save by hand has to create it
    // beforehand.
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
    // The input has no dadosGame, so the 21 is a default that was filled in when the record was
    // written. rfind with position 0 asks that the output start with this text.
    EXPECT_EQ(show.out.rfind("{\"dadosGame\":{\"DiaAtual\":21,", 0), 0u) << show.out;
    EXPECT_NE(show.out.find("\"NomeJogador\":\"Zé\",\"Nivel\":7,"), std::string::npos);

    QuirandelRun pretty = Quirandel("save show --pretty --file " + save.string() + Dirs());
    // Nivel sits two levels deep, hence four spaces.
    EXPECT_NE(pretty.out.find("\n    \"Nivel\": 7,\n"), std::string::npos) << pretty.out;

    // A second write keeps the first as the backup.
    ASSERT_EQ(Quirandel("save write " + (dir / "r.json").string() + Dirs()).exitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "Quirandel.json.bak"));
}

TEST_F(SaveCommandTest, badInputIsExplainedExitsNonZeroAndChangesNothing) {
    WriteAll(dir / "r.json", R"({"dadosPlayer":{"Nivel":2}})");
    ASSERT_EQ(Quirandel("save write " + (dir / "r.json").string() + Dirs()).exitCode, 0);
    // Compared as raw bytes later on, so even rewriting the same record in another form would
    // count as a change.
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
    // All cases reuse the name bad.json. The empty one is a file of zero bytes, which gets another
    // message than the file that does not exist, tried after the loop.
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
    // LocalSaveFile::Read would move such a file aside; showing must not, so the directory still
    // holds this one entry.
    EXPECT_EQ(CountEntries(dir / "data"), 1);

    // A missing file is told apart from a damaged one, though both exit with 1.
    QuirandelRun none = Quirandel("save show --file " + (dir / "nothing.json").string() + Dirs());
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.out.find("there is no save file"), std::string::npos);
}

TEST_F(SaveCommandTest, prettyShowsASaveNestedTensOfThousandsDeepWithoutCrashing) {
    std::filesystem::create_directories(dir / "data");
    // 80000 arrays inside one another, in a member beside the record's own. Code that called
    // itself once for each level would need as many stack frames and could run out of stack.
    const std::string deep =
        R"({"dadosPlayer":{"Nivel":3},"x":)" + std::string(80000, '[') + std::string(80000, ']') + "}";
    // Enciphered straight into the save, so that show meets exactly this text and the comparison
    // at the end can be exact.
    WriteAll(save, *Save::Encryption::Encrypt(deep));
    // The extra argument lets the test look at r.err and r.out apart: the notice belongs in the
    // first, and the second must be the record and nothing more.
    QuirandelRun r = quirandel::testing_support::RunQuirandel("save show --pretty" + Dirs(), true);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("cannot indent the record (nested deeper than"), std::string::npos) << r.err;
    // When indenting is not possible the record is still printed, on one line and in full, which
    // is why the exit code is 0.
    EXPECT_EQ(r.out, deep + "\n");
}

TEST_F(SaveCommandTest, writeRefusesARecordWithMembersItWouldDropOrDefaultUnlessLenient) {
    WriteAll(dir / "r.json", R"({"dadosPlayer":{"Nivel":2}})");
    ASSERT_EQ(Quirandel("save write " + (dir / "r.json").string() + Dirs()).exitCode, 0);
    const std::string before = ReadAll(save);
    struct Case {
        const char* name;
        const char* record;
        // A list, because one run has to report all the members it objects to and not stop at the
        // first.
        std::vector<const char*> says;
    };
    // In outOfRange, 9223372036854775808 is 2^63, one more than a signed 64-bit integer holds, and
    // 1e39 is above the largest float, about 3.4e38. The empty record has to stay last, since the
    // lenient run after the loop uses the file that it leaves.
    const Case cases[] = {
        {"wrongTypes",
         R"({"dadosPlayer":{"Nivel":"7","VombroCoin":"NaN"}})",
         {"/dadosPlayer/Nivel: a text where a whole number",
          "/dadosPlayer/VombroCoin: a text where a number"}},
        {"outOfRange",
         R"({"dadosGame":{"HoraAtual":1e39,"DiaAtual":9223372036854775808}})",
         {"/dadosGame/DiaAtual: 9223372036854775808 is beyond", "/dadosGame/HoraAtual: 1e+39 is beyond"}},
        {"empty", "{}", {"holds none of the save record's members"}},
    };
    for (const Case& c : cases) {
        WriteAll(dir / "bad.json", c.record);
        QuirandelRun r = Quirandel("save write " + (dir / "bad.json").string() + Dirs());
        EXPECT_EQ(r.exitCode, 1) << c.name << ": " << r.out;
        for (const char* line : c.says)
            EXPECT_NE(r.out.find(line), std::string::npos) << c.name << ": " << r.out;
        EXPECT_NE(r.out.find("nothing was saved"), std::string::npos) << c.name;
        EXPECT_EQ(ReadAll(save), before) << c.name;
    }
    // bad.json still holds {} from the last case. The same complaint is printed, but now the
    // record is saved with defaults, so the save no longer equals the one with level 2.
    QuirandelRun lenient = Quirandel("save write --lenient " + (dir / "bad.json").string() + Dirs());
    EXPECT_EQ(lenient.exitCode, 0) << lenient.out;
    EXPECT_NE(lenient.out.find("holds none of the save record's members"), std::string::npos);
    EXPECT_NE(ReadAll(save), before);
}

TEST_F(SaveCommandTest, whatIsNoRegularFileIsRefusedByNameAndLeftAsItIs) {
    std::filesystem::create_directories(dir / "user");
    WriteAll(dir / "user" / "photo.jpg", "precious");
    std::filesystem::create_symlink("/dev/zero", dir / "zero");
    WriteAll(dir / "r.json", R"({"dadosPlayer":{"Nivel":2}})");
    WriteAll(dir / "huge.json", "");
    // 300 shifted left by 20 is 314572800 bytes, well above the limit of 134217728 named in the
    // message.
    std::filesystem::resize_file(dir / "huge.json", 300u << 20);  // sparse: costs no disk
    struct Case {
        const char* name;
        std::string args;
        const char* says;
    };
    // The device has to be refused for what it is: reading /dev/zero meets no end of file, so a
    // program that tried to load it first would not come to a verdict by itself.
    const Case cases[] = {
        {"saveIsADirectory", "save write " + (dir / "r.json").string() + " --file " + (dir / "user").string(),
         "it is a directory"},
        {"saveIsADevice", "save write " + (dir / "r.json").string() + " --file " + (dir / "zero").string(),
         "it is a device"},
        {"inputIsADirectory", "save write " + (dir / "user").string(), "it is a directory"},
        {"inputIsADevice", "save write " + (dir / "zero").string(), "it is a device"},
        {"showADevice", "save show --file " + (dir / "zero").string(), "it is a device"},
        {"inputOf300MB", "save write " + (dir / "huge.json").string(), "larger than the 134217728 bytes"},
        {"emptyFile", "save write " + (dir / "r.json").string() + " --file ''",
         "an empty path names no file"},
        {"emptyShowFile", "save show --file ''", "an empty path names no file"},
    };
    for (const Case& c : cases) {
        QuirandelRun r = Quirandel(c.args + Dirs());
        // Asks for a failure without fixing the code.
        EXPECT_NE(r.exitCode, 0) << c.name;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.name << ": " << r.out;
    }
    EXPECT_EQ(ReadAll(dir / "user" / "photo.jpg"), "precious");
    EXPECT_EQ(CountEntries(dir / "user"), 1);
    // The refused writes without --file were aimed at the default save, which must not have come
    // into being.
    EXPECT_FALSE(std::filesystem::exists(save));
}

TEST_F(SaveCommandTest, commandsThatOnlyReadCreateAndMoveNothing) {
    std::filesystem::create_directories(dir / "config");
    // Not valid JSON, so a command that loaded the settings and then repaired, replaced or set
    // aside the file would be noticed by its content or by the entry count.
    WriteAll(dir / "config" / "settings.json", "{broken");
    for (const char* command : {"save path", "save show"}) {
        // The exit code is left unchecked: with no save in place, save show has nothing to show,
        // and what matters here is the state of the disk.
        Quirandel(std::string(command) + Dirs());
        EXPECT_FALSE(std::filesystem::exists(dir / "data")) << command;
        EXPECT_EQ(ReadAll(dir / "config" / "settings.json"), "{broken") << command;
        EXPECT_EQ(CountEntries(dir / "config"), 1) << command;
    }
    std::filesystem::remove_all(dir / "config");
    WriteAll(dir / "r.json", R"({"dadosPlayer":{"Nivel":2}})");
    ASSERT_EQ(Quirandel("save write " + (dir / "r.json").string() + Dirs()).exitCode, 0);
    // Writing a save may create the data directory, but it has no reason to create the one for
    // settings.
    EXPECT_FALSE(std::filesystem::exists(dir / "config"));
}
