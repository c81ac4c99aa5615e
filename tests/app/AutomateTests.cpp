// The automation protocol and input replays, through the built binary as scripts use it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RunQuirandel.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using quirandel::testing_support::QuirandelRun;
using quirandel::testing_support::RunQuirandel;

// Gives each test its own scratch directory and runs the built binary on a script, so the tests
// see only what a calling script would see: answers, error output, exit status and files.
class Automate : public testing::Test {
protected:
    void SetUp() override {
        // Apart per process too: another build's tests may run at the same time.
        dir_ = fs::path(testing::TempDir()) / ("automate-" + std::to_string(getpid()) + "-" +
                                               testing::UnitTest::GetInstance()->current_test_info()->name());
        // A killed run may have left files under a process id that is now in use again, so clear
        // them first.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Keeps saves and settings inside the scratch directory. Runs within one test share them,
    // which the replay tests rely on.
    std::string Dirs() const {
        return " --data-dir " + (dir_ / "data").string() + " --config-dir " + (dir_ / "config").string();
    }
    // Runs `automate` (with `args`) on `script`; the answers, one per line.
    QuirandelRun Run(const std::string& script, const std::string& args = "--start game") {
        const fs::path input = dir_ / "script.jsonl";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the program opens the file. Binary mode passes the odd bytes of some cases
        // through unchanged.
        std::ofstream(input, std::ios::binary) << script;
        return RunQuirandel("automate " + args + Dirs() + " < " + input.string(), true);
    }
    static std::vector<json> Answers(const std::string& out) {
        std::vector<json> answers;
        std::istringstream in(out);
        // Parsing without exceptions turns a bad line into a discarded value instead of ending the
        // test, so each answer keeps its index and stray output still shows up.
        for (std::string line; std::getline(in, line);) answers.push_back(json::parse(line, nullptr, false));
        return answers;
    }
    fs::path dir_;
};

// Sends all the bad lines in one session, followed by a good command. Each line must get one
// answer, and the last answer proves that none of them ended or derailed the session.
TEST_F(Automate, everyBadLineIsAnsweredWithItsReasonAndTheSessionGoesOn) {
    struct Case {
        std::string line;
        std::string error;  // a part of the answer's error
    };
    // The overlong line has 2 << 20 = 2097152 characters. The string of raw bytes needs its length
    // of 5 given, because it begins with a zero byte that would otherwise end it at once.
    const std::vector<Case> cases = {
        {"not json", "not JSON"},
        {"[1, 2]", "JSON object"},
        {R"({"frames": 3})", "\"cmd\" is missing"},
        {R"({"cmd": "fly"})", "unknown command \"fly\""},
        {R"({"cmd": 7})", "must be a text"},
        {R"({"cmd": "step", "frames": "ten"})", "whole number"},
        {R"({"cmd": "step", "frames": -1})", "0 to"},
        {R"({"cmd": "step"})", "\"frames\" or \"seconds\""},
        {R"({"cmd": "axis", "name": "Throttle", "value": 1})", "FIXO"},
        {R"({"cmd": "axis", "name": "FIXO", "value": "full"})", "must be a number"},
        {R"({"cmd": "key", "name": "R"})", "\"down\" is missing"},
        {R"({"cmd": "tap", "name": "Q"})", "unknown key"},
        {R"({"cmd": "expect", "path": "bike.gear", "op": "~", "value": 1})", "unknown op"},
        {R"({"cmd": "teleport", "what": "car", "to": [0, 0, 0]})", "\"rider\" or \"bike\""},
        {R"({"cmd": "invoke", "target": "BikeController.restart", "args": [[1]]})",
         "number, a text or a bool"},
        {std::string(2 << 20, 'x'), "longer than"},
        // Deeply nested values are refused without being written out (that would recurse as deep).
        {"{\"cmd\": " + std::string(200000, '[') + std::string(200000, ']') + "}",
         "must be a text, not a list"},
        {std::string("\x00\xff\xfe{\x01", 5), "not JSON"},
        // A number past every type's range stops the parser with another kind of error.
        {R"({"cmd": 44E4444444444444444444})", "not JSON"},
        {"{\"cmd\": \"press\", \"label\": \"\xc3\x28\"}", "UTF-8"},
    };
    std::string script;
    for (const Case& c : cases) script += c.line + "\n";
    script += "{\"cmd\": \"state\"}\n";
    const QuirandelRun run = Run(script);
    const std::vector<json> answers = Answers(run.out);
    // Stops the test on a wrong count, since the loop below pairs answers with cases by index.
    ASSERT_EQ(answers.size(), cases.size() + 1) << run.out << run.err;
    for (size_t i = 0; i < cases.size(); ++i) {
        // Cut to 60 characters because some lines are hundreds of thousands of characters long.
        SCOPED_TRACE(cases[i].line.substr(0, 60));
        // The default is true so that an answer without \"ok\" fails the check as well.
        EXPECT_EQ(answers[i].value("ok", true), false);
        EXPECT_NE(answers[i].value("error", std::string()).find(cases[i].error), std::string::npos)
            << answers[i];
        EXPECT_EQ(answers[i].value("line", 0), static_cast<int>(i + 1));
    }
    EXPECT_TRUE(answers.back().value("ok", false));
    EXPECT_EQ(answers.back()["state"]["scene"], "game");
    // Status 2 reports malformed lines, even though the last command succeeded.
    EXPECT_EQ(run.exitCode, 2);
}

// Status 0 means that every expectation held, 1 that one failed, and 2 that a line was malformed.
// When both happen, 2 wins.
TEST_F(Automate, theExitStatusSaysWhetherEveryExpectationHeld) {
    struct Case {
        std::string script;
        int exitCode;
    };
    // A path that doesn't exist compares equal to null, so a script can check that something is
    // absent.
    const std::vector<Case> cases = {
        {R"({"cmd":"expect","path":"bike.gear","op":"==","value":1})", 0},
        {R"({"cmd":"expect","path":"bike.gear","op":">","value":1})", 1},
        {R"({"cmd":"expect","path":"no.such.key","op":"==","value":null})", 0},
        // A failed check and a malformed line: the script is malformed.
        {R"({"cmd":"expect","path":"bike.gear","op":">","value":1})"
         "\n"
         R"({"cmd":"nope"})",
         2},
        // Comments and blank lines are no commands.
        {"# a comment\n\n   # another\n"
         R"({"cmd":"expect","path":"frame","op":"==","value":0})",
         0},
        // Nothing after a quit is read.
        {R"({"cmd":"quit"})"
         "\n"
         R"({"cmd":"nope"})",
         0},
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Each case is a new process. The added newline makes the empty script a single blank
        // line, which counts as no command.
        EXPECT_EQ(Run(c.script + "\n").exitCode, c.exitCode);
    }
}

TEST_F(Automate, aFailedExpectationAnswersWithTheActualValue) {
    const QuirandelRun run = Run(R"({"cmd":"step","frames":3})"
                                 "\n"
                                 R"({"cmd":"expect","path":"bike.model","op":"==","value":"Hornet2014"})"
                                 "\n");
    const std::vector<json> answers = Answers(run.out);
    ASSERT_EQ(answers.size(), 2u) << run.out;
    // The frame count starts at 0, so three steps end at frame 3.
    EXPECT_EQ(answers[0]["frame"], 3);
    EXPECT_EQ(answers[1]["ok"], false);
    EXPECT_EQ(answers[1]["actual"], "Mobilete");  // the motorcycle of a new record
    EXPECT_NE(answers[1]["error"].get<std::string>().find("actual \"Mobilete\""), std::string::npos);
}

// Presses widgets by path and by label. Four presses must fail, each for its own reason, and the
// last must succeed, which shows that the refusals come from the widgets' state and not from
// pressing as such.
TEST_F(Automate, aPressTakesThePointerPathAndSaysWhyAWidgetWasNotPressed) {
    // Seated, the riding controls show; the default control set steers by tilt: the arrow and
    // handlebar sets are switched off.
    const QuirandelRun run = Run(R"({"cmd":"step","frames":1})"
                                 "\n"
                                 R"({"cmd":"invoke","target":"DriveVehicle.MountImmediately","args":[]})"
                                 "\n"
                                 R"({"cmd":"press","widget":"controles.controlesGuidao"})"
                                 "\n"
                                 R"({"cmd":"press","widget":"controles.semEsse"})"
                                 "\n"
                                 R"({"cmd":"press","label":"Ninguém"})"
                                 "\n"
                                 R"({"cmd":"press","widget":"postoDeGasolina.objetoAcabouGasolina"})"
                                 "\n"
                                 R"({"cmd":"press","label":"Grau"})"
                                 "\n");
    std::vector<json> a = Answers(run.out);
    ASSERT_EQ(a.size(), 7u) << run.out;
    // Mounting must have worked, or the riding controls wouldn't show and the presses below would
    // fail for the wrong reason.
    ASSERT_EQ(a[1]["ok"], true) << a[1];
    // Drops the answers to step and invoke, so that a[0] belongs to the first press.
    a.erase(a.begin(), a.begin() + 2);
    EXPECT_NE(a[0].value("error", std::string()).find("is hidden"), std::string::npos) << a[0];
    EXPECT_NE(a[1].value("error", std::string()).find("no widget \"controles.semEsse\""), std::string::npos)
        << a[1];
    // The refusal of an unknown label lists the labels on show, and \"Grau\" has to be among them
    // because the last press uses it.
    EXPECT_NE(a[2].value("error", std::string()).find("\"Grau\""), std::string::npos)
        << "lists what shows: " << a[2];
    EXPECT_NE(a[3].value("error", std::string()).find("is hidden"), std::string::npos) << a[3];
    // The press was made by label, and the answer names the widget that received it.
    EXPECT_EQ(a[4].value("pressed", std::string()), "btnGrau") << a[4];
}

// Uses a press as a probe for what lies on top at the notice's position. The press is meant to be
// refused, and the reason given tells whether a control covers the text.
TEST_F(Automate, theSavingNoticeShowsWhereNoControlCoversIt) {
    const QuirandelRun run = Run(R"({"cmd":"invoke","target":"GameManager.Save"})"
                                 "\n"
                                 R"({"cmd":"step","frames":1})"
                                 "\n"
                                 R"({"cmd":"press","widget":"componentes.txtSave"})"
                                 "\n");
    const std::vector<json> a = Answers(run.out);
    // Stops on a wrong count before a[2] is read.
    ASSERT_EQ(a.size(), 3u) << run.out;
    // A bare text takes no press; one under a control would be "covered by" it.
    EXPECT_NE(a[2].value("error", std::string()).find("takes no press"), std::string::npos) << a[2];
}

// Covers the list of operations, a call that leaves \"args\" out, a call with too many arguments
// and a call to a name that isn't registered.
TEST_F(Automate, invokeCallsRegisteredOperationsAndRefusesWrongCalls) {
    const QuirandelRun run = Run(R"({"cmd":"operations"})"
                                 "\n"
                                 R"({"cmd":"invoke","target":"ReferenciaMoto.Ligarfarol"})"
                                 "\n"
                                 R"({"cmd":"invoke","target":"ReferenciaMoto.LigarMoto","args":[1]})"
                                 "\n"
                                 R"({"cmd":"invoke","target":"Trabalhos.trabalharEats","args":[]})"
                                 "\n");
    const std::vector<json> a = Answers(run.out);
    ASSERT_EQ(a.size(), 4u) << run.out;
    const auto ops = a[0]["operations"].get<std::vector<std::string>>();
    // Operations are listed with their parameter list, so the entry ends in \"()\" although calls
    // use the bare name.
    EXPECT_NE(std::find(ops.begin(), ops.end(), "ReferenciaMoto.LigarMoto()"), ops.end());
    EXPECT_TRUE(a[1]["ok"]);
    EXPECT_NE(a[2]["error"].get<std::string>().find("takes 0 argument(s), given 1"), std::string::npos)
        << a[2];
    EXPECT_NE(a[3]["error"].get<std::string>().find("unknown operation"), std::string::npos) << a[3];
    // Refused calls don't count as malformed lines, so the status stays 0.
    EXPECT_EQ(run.exitCode, 0);
}

// A getter's value comes back in the answer, and follows what the game did in between.
TEST_F(Automate, invokeAnswersWithAGettersValue) {
    // Adds 25.5, reads the balance, removes 100 and reads it again.
    const QuirandelRun run =
        Run(R"({"cmd":"invoke","target":"CoinSystem_Save.AdicionarVombroCoin","args":[25.5]})"
            "\n"
            R"({"cmd":"invoke","target":"CoinSystem_Save.GetVombroCoin"})"
            "\n"
            R"({"cmd":"invoke","target":"CoinSystem_Save.RemoverVombroCoin","args":[100]})"
            "\n"
            R"({"cmd":"invoke","target":"CoinSystem_Save.GetVombroCoin"})"
            "\n");
    const std::vector<json> a = Answers(run.out);
    ASSERT_EQ(a.size(), 4u) << run.out;
    EXPECT_FALSE(a[0].contains("result")) << "an operation without a value answers none";
    // An assertion, because reading a missing key of a const json is undefined.
    ASSERT_TRUE(a[1].contains("result")) << a[1];
    ASSERT_TRUE(a[3].contains("result")) << a[3];
    // Comparing the two readings makes the starting balance irrelevant: from B they are B + 25.5
    // and B - 74.5, which differ by 100.
    EXPECT_DOUBLE_EQ(a[1]["result"].get<double>() - a[3]["result"].get<double>(), 100.0);
    EXPECT_EQ(run.exitCode, 0);
}

// Any log line on standard output would either fail to parse as an object or raise the number of
// answers.
TEST_F(Automate, onlyAnswersGoToStandardOutput) {
    const QuirandelRun run = Run(R"({"cmd":"step","frames":2})"
                                 "\n"
                                 R"({"cmd":"texts"})"
                                 "\n"
                                 R"({"cmd":"settings"})"
                                 "\n");
    // The type is tested first because value() throws on anything but an object.
    for (const json& a : Answers(run.out)) EXPECT_TRUE(a.is_object() && a.value("ok", false)) << a;
    // The loop alone would pass on empty output, so the count is checked too.
    EXPECT_EQ(Answers(run.out).size(), 3u);
}

// Rides at full throttle for two seconds before the teleport, so that a speed carried over would
// show. The last two commands name an unknown place and give a point with too few coordinates.
TEST_F(Automate, teleportPutsTheMotorcycleAtRestAtAPointOrTheNearestPlace) {
    const QuirandelRun run = Run(R"({"cmd":"axis","name":"FIXO","value":1})"
                                 "\n"
                                 R"({"cmd":"step","seconds":2})"
                                 "\n"
                                 R"({"cmd":"axis","name":"FIXO","value":0})"
                                 "\n"
                                 R"({"cmd":"teleport","what":"bike","place":"PostoDeGasolina","yaw":90})"
                                 "\n"
                                 R"({"cmd":"step","frames":3})"
                                 "\n"
                                 R"({"cmd":"state"})"
                                 "\n"
                                 R"({"cmd":"teleport","what":"bike","place":"Lugar Nenhum"})"
                                 "\n"
                                 R"({"cmd":"teleport","what":"bike","to":[1, 2]})"
                                 "\n");
    const std::vector<json> a = Answers(run.out);
    ASSERT_EQ(a.size(), 8u) << run.out;
    ASSERT_TRUE(a[3]["ok"]) << a[3];
    // The state is the sixth command, read three frames after the teleport answered with its
    // target.
    const json bike = a[5]["state"]["bike"];
    EXPECT_LT(bike["speed_kmh"].get<float>(), 1.5f) << "at rest (it rode at about 20 km/h)";
    EXPECT_EQ(bike["crashed"], false);
    // Compares x and z with the point the teleport reported and leaves out the height, which may
    // settle during the three frames.
    for (int i : {0, 2}) EXPECT_NEAR(bike["position"][i].get<float>(), a[3]["at"][i].get<float>(), 0.05f);
    EXPECT_NE(a[6]["error"].get<std::string>().find("no object named or tagged \"Lugar Nenhum\""),
              std::string::npos);
    EXPECT_NE(a[7]["error"].get<std::string>().find("[x, y, z]"), std::string::npos);
}

TEST_F(Automate, aScreenshotWithoutADisplayIsAnError) {
    const fs::path input = dir_ / "shot.jsonl";
    // Written here instead of through Run, because this run also needs its own environment.
    std::ofstream(input) << R"({"cmd":"screenshot","file":")" << (dir_ / "s.png").string() << "\"}\n";
    // Takes both display variables away and selects the offscreen driver, so the outcome doesn't
    // depend on whether the machine running the tests has a display.
    const QuirandelRun run = RunQuirandel("automate --start game" + Dirs() + " < " + input.string(), true,
                                          "-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen");
    const std::vector<json> a = Answers(run.out);
    ASSERT_EQ(a.size(), 1u) << run.out;
    EXPECT_NE(a[0].value("error", std::string()).find("no screenshot"), std::string::npos) << a[0];
    // A refused screenshot must not leave an empty or partial file behind.
    EXPECT_FALSE(fs::exists(dir_ / "s.png"));
    EXPECT_EQ(run.exitCode, 0) << "a refused command is not a malformed script";
}

// A ride with a switch pressed and a tap, recorded.
const char* kRide = R"({"cmd":"step","frames":1}
{"cmd":"invoke","target":"DriveVehicle.MountImmediately","args":[]}
{"cmd":"toggle","widget":"comandosDaMoto.toggleChave","on":true}
{"cmd":"teleport","what":"bike","to":[5,0.5,-11],"yaw":0}
{"cmd":"step","seconds":1}
{"cmd":"axis","name":"FIXO","value":1}
{"cmd":"axis","name":"InclinacaoHorizontal","value":0.3}
{"cmd":"step","frames":90}
{"cmd":"press","widget":"comandosDaMoto.toggleFarol"}
{"cmd":"tap","name":"R"}
{"cmd":"axis","name":"InclinacaoHorizontal","value":0}
{"cmd":"step","frames":45}
{"cmd":"axis","name":"FIXO","value":-1}
{"cmd":"step","frames":60}
{"cmd":"state"}
)";

// Records one ride and replays it twice, with and without --check. Both replays must print the
// same text, and that must equal the state the live run reported.
TEST_F(Automate, aReplayEndsBitForBitWhereTheRecordingEnded) {
    const std::string rec = (dir_ / "ride.rec").string();
    const QuirandelRun recorded = Run(kRide, "--start game --record " + rec);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    // The ride's last command is \"state\", so the last answer holds the state at the end of the
    // recording.
    const json live = Answers(recorded.out).back()["state"];

    const QuirandelRun first = RunQuirandel("replay " + rec + " --check" + Dirs(), true);
    const QuirandelRun second = RunQuirandel("replay " + rec + Dirs(), true);
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(first.out, second.out);
    // A replay prints a single JSON document, so its whole output is parsed at once.
    EXPECT_EQ(json::parse(first.out), live) << "the replay's final state is the live run's";
    // Makes sure that the press on the headlight switch took effect; otherwise a recording that
    // lost its presses could still match.
    EXPECT_EQ(live["bike"]["switches"]["headlight"], true);
}

// Makes one real recording and spoils a copy of it in a different way for each case. The first
// line of a recording is its header and the last holds its final state, so most changes touch one
// of those two.
TEST_F(Automate, aRecordingOfAnotherVersionOrContentOrADifferentEndIsRefused) {
    const std::string rec = (dir_ / "ride.rec").string();
    ASSERT_EQ(Run(kRide, "--start game --record " + rec).exitCode, 0);
    std::vector<std::string> lines;
    {
        // The block closes the file once its lines are read.
        std::ifstream in(rec);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
    }
    // The changes below need separate first and last lines with input between them.
    ASSERT_GT(lines.size(), 3u);
    // Works on a copy of the lines, so each case differs from the good recording in just one
    // respect, and returns the path of the new file.
    auto rewrite = [&](const std::string& name, auto change) {
        std::vector<std::string> copy = lines;
        change(copy);
        const std::string path = (dir_ / name).string();
        std::ofstream out(path);
        for (const std::string& l : copy) out << l << "\n";
        return path;
    };
    struct Case {
        std::string file;
        std::string says;
    };
    // The files are written while this table is being built, so all of them exist before the first
    // replay starts.
    const std::vector<Case> cases = {
        {rewrite("version.rec",
                 [](auto& c) {
                     json h = json::parse(c[0]);
                     // Only the version text changes, and the replay has to name the version it
                     // found.
                     h["version"] = "0.0.1";
                     c[0] = h.dump();
                 }),
         "recorded by version 0.0.1"},
        {rewrite("content.rec",
                 [](auto& c) {
                     json h = json::parse(c[0]);
                     h["content"] = "0000";
                     c[0] = h.dump();
                 }),
         "other content"},
        {rewrite("drift.rec",
                 [](auto& c) {
                     json e = json::parse(c.back());
                     // Alters the recorded final state but none of the input, so the replay runs
                     // to its end and only the comparison there can fail.
                     e["state"]["bike"]["gear"] = 9;
                     c.back() = e.dump();
                 }),
         "another state"},
        {rewrite("cut.rec", [](auto& c) { c.pop_back(); }), "no final state"},
        {rewrite("garbage.rec", [](auto& c) { c[0] = "{\"hello\":1}"; }), "not a quirandel input recording"},
        // The start files are written by plain name only, never outside the replay's scratch directory.
        {rewrite("escape.rec",
                 [](auto& c) {
                     json h = json::parse(c[0]);
                     // The nested braces build an object with one entry, from the file name
                     // \"../x\" to its contents \"00\". The contents are valid hex, so the name
                     // alone is at fault.
                     h["start_files"]["data"] = {{"../x", "00"}};
                     c[0] = h.dump();
                 }),
         "\"../x\" is malformed"},
        {rewrite("nothex.rec",
                 [](auto& c) {
                     json h = json::parse(c[0]);
                     // Here the name is acceptable and the contents are at fault, as z is no hex
                     // digit.
                     h["start_files"]["config"] = {{"settings.json", "zz"}};
                     c[0] = h.dump();
                 }),
         "is not hex"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QuirandelRun run = RunQuirandel("replay " + c.file + " --check" + Dirs(), true);
        // A refused recording ends with status 1 and gives its reason on the error output.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

// Every file under `dir` with its bytes.
std::map<std::string, std::string> FilesIn(const fs::path& dir) {
    // Keyed by path with the full contents as value, so comparing two of these maps reveals files
    // that were added, removed or changed.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        // Directories are skipped, so a new empty one makes no difference to the comparison.
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        // The empty braces are the end-of-stream iterator, so this reads the whole file.
        files[e.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

TEST_F(Automate, aRecordingThroughTheStartScreensReplaysOnTheSaveItMadeAndLeavesThatSaveAlone) {
    // The recording lies in the scratch directory too, so the comparison at the end also shows
    // that replaying leaves the recording unchanged.
    const std::string rec = (dir_ / "first.rec").string();
    // Passing other arguments drops the default \"--start game\", so this run begins at the start
    // screens and has to type a name and confirm it.
    const QuirandelRun recorded = Run(R"({"cmd":"step","seconds":1}
{"cmd":"type","widget":"EscolhaPersonagem.inputNomedoPersonagem","text":"Lia"}
{"cmd":"press","label":"Confirmar"}
{"cmd":"step","seconds":1}
{"cmd":"axis","name":"FIXO","value":1}
{"cmd":"step","seconds":2}
{"cmd":"invoke","target":"GameManager.Save"}
{"cmd":"step","frames":5}
{"cmd":"expect","path":"rider.name","op":"==","value":"Lia"}
)",
                                      "--record " + rec);
    // The script's last line expects the rider's name, so status 0 also proves that the typed name
    // was taken.
    ASSERT_EQ(recorded.exitCode, 0) << recorded.out << recorded.err;
    // The directories now hold Lia's save: a start there skips the new-rider screen the recording
    // went through. The replay still starts from what the recorded run found, and writes nothing here.
    const auto before = FilesIn(dir_);
    // Calls RunQuirandel directly because Run would rewrite script.jsonl inside the directory
    // being compared.
    const QuirandelRun replay = RunQuirandel("replay " + rec + " --check" + Dirs(), true);
    EXPECT_EQ(replay.exitCode, 0) << replay.err;
    // Reaching the game scene shows that the replay got through the start screens as the recording
    // did.
    EXPECT_EQ(json::parse(replay.out, nullptr, false).value("scene", std::string()), "game") << replay.out;
    EXPECT_EQ(FilesIn(dir_), before) << "the replay wrote into the directories it was given";
}

// The shell's \"command -v\" ends with status 0 only when it finds the program; its output is
// thrown away.
bool HaveXvfb() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

// Records a run in a real window on a virtual display, then replays it with --check and without
// that display.
TEST_F(Automate, aWindowRecordingReplaysToItsFinalState) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps.sh installs it)";
    const std::string rec = (dir_ / "window.rec").string();
    // The loop runs only while the exit code isn't 0, so a new QuirandelRun has to start with
    // another value for the first try to happen.
    QuirandelRun played;
    // Several Xvfb servers started at once may race for a display: a few tries.
    for (int attempt = 0; attempt < 3 && played.exitCode != 0; ++attempt)
        played = RunQuirandel(
            "--record " + rec + " --frames 90" + Dirs(), true,
            "LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=null xvfb-run -a -s '-screen 0 1280x720x24'");
    // Checked after the loop, so only the last try counts.
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const QuirandelRun replay = RunQuirandel("replay " + rec + " --check" + Dirs(), true);
    EXPECT_EQ(replay.exitCode, 0) << replay.err;
    // The window run was limited to 90 frames, and the replay must stop at that same count.
    EXPECT_EQ(json::parse(replay.out)["frame"], 90);
}

}  // namespace
