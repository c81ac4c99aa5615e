/*
 * Follows player input from held keys and controller axes to the values the riding hub reads, then
 * checks the binding table that does the translating. The fixture keeps one world for a whole
 * test: each ride maps a raw input, applies the result against the previous one, and runs a frame
 * so that the hub picks it up. The remaining tests need no scene. They cover the table's JSON
 * text, recovery from bad lines and unreadable files, the help text, and the set of held sources
 * that a frame sees.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/HeldSources.h"
#include "app/InputBindings.h"
#include "bike/ControlHub.h"
#include "bike/keyboardControls.h"
#include "engine/loop/World.h"

using quirandel::app::InputBindings;
using quirandel::app::MappedInput;
using quirandel::app::RawInput;

namespace {

// The default mapping, carried through the engine's input into the riding hub.
class DefaultMappingTest : public ::testing::Test {
protected:
    DefaultMappingTest() {
        world.BuildScene("ride", [](engine::Scene& s) {
            engine::Object* o = s.CreateObject("hub");
            o->AddComponent<ControlHub>()->stringHorizontal = "SetaHorizontal";
            o->AddComponent<keyboardControls>();
        });
    }
    // Returns the one shared hub, so the next call changes what an earlier reference shows; read
    // the fields before riding again. Map gets an empty set of previously held sources, which
    // matters only for clicks, and those are not checked through the hub.
    ControlHub& Ride(const RawInput& raw) {
        MappedInput mapped = bindings.Map(raw, {});
        InputBindings::Apply(mapped, last, world.input);
        // Kept for the next Apply, which needs the previous mapping to tell a control just let go
        // from one that was idle all along.
        last = mapped;
        // The hub's fields change only as its components run, so reading them before this frame
        // would show the previous input.
        world.Frame(1.0f / 60.0f);
        return *ControlHub::Instance;
    }
    engine::World world;
    InputBindings bindings = InputBindings::Defaults();
    MappedInput last;
};

// Rows are filled by position, so a field added in the middle shifts the bare numbers and flags
// after it. Positive values mean throttle, right, forward and right; the front brake is a negative
// vertical.
struct RideCase {
    const char* what;
    std::set<std::string> held;
    std::map<std::string, float> analog;
    float vertical, horizontal, leanForward, leanSide;
    bool rearBrake, clutch, restart, fullRestart;
};

}  // namespace

// The rows share one world and run in order, so each also proves that the row before was released:
// Space expects a vertical of 0 soon after S left it at -1.
TEST_F(DefaultMappingTest, keysAndControllerAxesReachTheRidingHubAsAPlayerWouldGuess) {
    // S with W gives -1, not the 0 a sum would give, so the brake outranks the throttle. The right
    // trigger is proportional (0.5 gives 0.5), and W plus 0.8 stops at 1. The left trigger is not:
    // 0.3 already gives the full -1. A stick at 0.1 gives 0, yet at -0.6 it arrives as -0.6, not
    // rescaled for the dead zone. The right stick reads -1 when pushed up, so its sign is turned
    // for leaning forward.
    const std::vector<RideCase> cases = {
        {"nothing held", {}, {}, 0, 0, 0, 0, false, false, false, false},
        {"W throttles", {"key:W"}, {}, 1, 0, 0, 0, false, false, false, false},
        {"Up throttles", {"key:Up"}, {}, 1, 0, 0, 0, false, false, false, false},
        {"S brakes the front over the throttle",
         {"key:W", "key:S"},
         {},
         -1,
         0,
         0,
         0,
         false,
         false,
         false,
         false},
        {"Space is a full rear brake", {"key:Space"}, {}, 0, 0, 0, 0, true, false, false, false},
        {"A and D steer", {"key:A"}, {}, 0, -1, 0, 0, false, false, false, false},
        {"left and right together cancel",
         {"key:Left", "key:Right"},
         {},
         0,
         0,
         0,
         0,
         false,
         false,
         false,
         false},
        {"I and L lean", {"key:I", "key:L"}, {}, 0, 0, 1, 1, false, false, false, false},
        {"K and J lean back and left", {"key:K", "key:J"}, {}, 0, 0, -1, -1, false, false, false, false},
        {"Left Shift is the clutch", {"key:Left Shift"}, {}, 0, 0, 0, 0, false, true, false, false},
        {"R restarts the engine", {"key:R"}, {}, 0, 0, 0, 0, false, false, true, false},
        {"Right Shift lifts the motorcycle", {"key:Right Shift"}, {}, 0, 0, 0, 0, false, false, false, true},
        {"a half-pulled trigger gives half throttle",
         {},
         {{"padaxis:righttrigger", 0.5f}},
         0.5f,
         0,
         0,
         0,
         false,
         false,
         false,
         false},
        {"key and trigger together stay within range",
         {"key:W"},
         {{"padaxis:righttrigger", 0.8f}},
         1,
         0,
         0,
         0,
         false,
         false,
         false,
         false},
        {"the left trigger brakes the front",
         {},
         {{"padaxis:lefttrigger", 0.3f}},
         -1,
         0,
         0,
         0,
         false,
         false,
         false,
         false},
        {"a stick inside its dead zone does not steer",
         {},
         {{"padaxis:leftx", 0.1f}},
         0,
         0,
         0,
         0,
         false,
         false,
         false,
         false},
        {"the stick steers beyond it",
         {},
         {{"padaxis:leftx", -0.6f}},
         0,
         -0.6f,
         0,
         0,
         false,
         false,
         false,
         false},
        {"pushing the right stick up leans forward",
         {},
         {{"padaxis:righty", -1.0f}},
         0,
         0,
         1,
         0,
         false,
         false,
         false,
         false},
        {"pad B is a full rear brake", {"pad:b"}, {}, 0, 0, 0, 0, true, false, false, false},
        {"pad shoulders pull the clutch", {"pad:leftshoulder"}, {}, 0, 0, 0, 0, false, true, false, false},
        {"pad Y restarts, Back lifts", {"pad:y", "pad:back"}, {}, 0, 0, 0, 0, false, false, true, true},
    };
    for (const RideCase& c : cases) {
        SCOPED_TRACE(c.what);
        ControlHub& hub = Ride(RawInput{c.held, c.analog});
        EXPECT_FLOAT_EQ(hub.Vertical, c.vertical);
        EXPECT_FLOAT_EQ(hub.Horizontal, c.horizontal);
        EXPECT_FLOAT_EQ(hub.VerticalMassShift, c.leanForward);
        EXPECT_FLOAT_EQ(hub.HorizontalMassShift, c.leanSide);
        EXPECT_EQ(hub.rearBrakeOn, c.rearBrake);
        EXPECT_EQ(hub.embreagem, c.clutch);
        EXPECT_EQ(hub.restartBike, c.restart);
        EXPECT_EQ(hub.fullRestartBike, c.fullRestart);
    }
}

// The hub steers by whichever axis its string names. Swapping the name while D is the only key
// held shows that one key feeds this axis as well as the one the fixture set.
TEST_F(DefaultMappingTest, steeringKeysAlsoDriveTheTiltAxisSoEveryControlSetSteers) {
    ControlHub::Instance->stringHorizontal = "InclinacaoHorizontal";
    EXPECT_FLOAT_EQ(Ride(RawInput{{"key:D"}, {}}).Horizontal, 1.0f);
}

// An axis may have a writer other than the bindings, so Apply must not write zeros for controls
// that are merely idle.
TEST_F(DefaultMappingTest, anIdleKeyLeavesAnAxisHeldByAnOnScreenPedalAlone) {
    Ride(RawInput{});
    world.input.SetAxis("FIXO", 1.0f);  // the on-screen throttle pressed
    // Both the previous and the present mapping are idle here, so nothing was let go and the value
    // set from outside stays at 1.
    EXPECT_FLOAT_EQ(Ride(RawInput{}).Vertical, 1.0f);
    EXPECT_FLOAT_EQ(Ride(RawInput{{"key:W"}, {}}).Vertical, 1.0f);
    // Letting go of the key lets go of the axis.
    EXPECT_FLOAT_EQ(Ride(RawInput{}).Vertical, 0.0f);
}

TEST(InputBindings, aClickBindingFiresOncePerPressNotWhileHeld) {
    InputBindings b;
    b.bindings.push_back({"key:G", "", 1, 0, "", "btnGrau"});
    RawInput g{{"key:G"}, {}};
    EXPECT_EQ(b.Map(g, {}).clicks, std::vector<std::string>{"btnGrau"});
    // The second argument holds the sources that were already down a frame earlier; a source found
    // there is a hold, not a new press.
    EXPECT_TRUE(b.Map(g, {"key:G"}).clicks.empty());
}

TEST_F(DefaultMappingTest, keysPressTheHudsButtonsAndSwitchesOncePerPress) {
    // The buttons are compared as a whole list, so their order counts and an extra click fails the
    // row.
    struct Case {
        const char* source;
        std::vector<std::string> buttons;
    };
    // F gets on at a handle and off in the seat: only one of the two buttons shows at a time.
    const Case cases[] = {{"key:G", {"btnGrau"}},
                          {"key:M", {"btnRetrovisor"}},
                          {"key:F", {"btnSubirDescer", "btnSubir"}},
                          {"key:1", {"toggleChave"}},
                          {"key:4", {"toggleAlerta"}},
                          {"pad:x", {"btnGrau"}},
                          {"pad:dpright", {"toggleSetaDireita"}},
                          {"key:C", {"btnCamera"}},
                          {"key:V", {"toggleSelfie"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(bindings.Map(RawInput{{c.source}, {}}, {}).clicks, c.buttons);
        EXPECT_TRUE(bindings.Map(RawInput{{c.source}, {}}, {c.source}).clicks.empty());
    }
}

TEST(InputBindings, theMappingSurvivesItsJsonText) {
    InputBindings d = InputBindings::Defaults();
    // The defaults already tie this key to this button, so the trip through text must also keep a
    // repeated line instead of merging the two.
    d.bindings.push_back({"key:G", "", 1, 0, "", "btnGrau"});
    std::string error;
    InputBindings back = InputBindings::FromJson(d.ToJson(), error);
    EXPECT_EQ(error, "");
    // Stops the test on a size mismatch, since the loop below indexes both lists by the length of
    // one.
    ASSERT_EQ(back.bindings.size(), d.bindings.size());
    for (size_t i = 0; i < d.bindings.size(); ++i) {
        EXPECT_EQ(back.bindings[i].source, d.bindings[i].source);
        EXPECT_EQ(back.bindings[i].axis, d.bindings[i].axis);
        EXPECT_EQ(back.bindings[i].key, d.bindings[i].key);
        EXPECT_EQ(back.bindings[i].click, d.bindings[i].click);
        EXPECT_FLOAT_EQ(back.bindings[i].value, d.bindings[i].value);
        EXPECT_FLOAT_EQ(back.bindings[i].deadZone, d.bindings[i].deadZone);
    }
}

// In each row nothing usable is left, either because the text has no list of bindings or because
// its only line is refused, so the table must come back as long as the default one.
TEST(InputBindings, aBrokenSettingsTextNamesTheFaultAndKeepsTheDefaultControls) {
    struct Case {
        // A fragment to be found anywhere in the error, so the wording round it is free to change.
        const char* text;
        const char* mentions;
    };
    // The last row is valid JSON, but 1e39 lies beyond the largest float, about 3.4e38, and must
    // be refused as a value instead of turning into infinity. Dead zones of -1 and 2 fall outside
    // the accepted range on either side.
    const std::vector<Case> cases = {
        {"{ not json", "not valid JSON"},
        {"[]", "bindings"},
        {R"({"bindings": [{"axis": "FIXO"}]})", "bindings[0]"},
        {R"({"bindings": [{"source": "W", "axis": "FIXO"}]})", "no kind"},
        {R"({"bindings": [{"source": "key:W", "axis": "FIXO", "value": "fast"}]})", "wrong type"},
        {R"({"bindings": [{"source": "key:W"}]})", "drives nothing"},
        {R"({"bindings": []})", "binds no control at all"},
        {R"({"bindings": [{"source": "key:NoSuchKey", "axis": "FIXO"}]})", "names no key"},
        {R"({"bindings": [{"source": "key:W", "axis": "Turbo"}]})", "no axis is named \"Turbo\""},
        {R"({"bindings": [{"source": "padaxis:leftx", "axis": "FIXO", "deadZone": -1}]})", "dead zone"},
        {R"({"bindings": [{"source": "padaxis:leftx", "axis": "FIXO", "deadZone": 2}]})", "dead zone"},
        {R"({"bindings": [{"source": "pad:zz", "key": "F"}]})", "names no pad"},
        {R"({"bindings": [{"source": "key:W", "axis": "FIXO", "value": 1e39}]})", "wrong type"},
    };
    const size_t defaults = InputBindings::Defaults().bindings.size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        InputBindings b = InputBindings::FromJson(c.text, error);
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(b.bindings.size(), defaults);
    }
}

// One wrong line must not cost the player every other control, nor the control it meant.
TEST(InputBindings, aWrongLineIsNamedAndLeftOutAndWhatItDroveGetsItsDefaults) {
    std::string error;
    InputBindings b = InputBindings::FromJson(R"({"bindings": [
        {"source": "key:Z", "axis": "FIXO"},
        {"source": "key:X", "axis": "FrontBrake", "value": -1, "deadZone": 2},
        {"source": "key:Nope", "key": "F"}]})",
                                              error);
    // Lines are counted from 0, so the second one is bindings[1]. Both faults must be reported,
    // which means that reading goes on after the first.
    EXPECT_NE(error.find("bindings[1]: dead zone"), std::string::npos) << error;
    EXPECT_NE(error.find("bindings[2]: source \"key:Nope\""), std::string::npos) << error;
    EXPECT_NE(error.find("default controls for what they drove"), std::string::npos) << error;
    std::set<std::string> throttle, brake, action;
    for (const quirandel::app::Binding& line : b.bindings) {
        if (line.axis == "FIXO") throttle.insert(line.source);
        if (line.axis == "FrontBrake") brake.insert(line.source);
        if (line.key == "F") action.insert(line.source);
    }
    EXPECT_EQ(throttle, (std::set<std::string>{"key:Z"}));  // the player's own line stays alone
    // The refused line is dropped whole, not kept with a corrected dead zone: key:X is gone, and
    // the front brake is back on its default key and trigger.
    EXPECT_TRUE(brake.count("key:S") && brake.count("padaxis:lefttrigger") && !brake.count("key:X"));
    EXPECT_TRUE(action.count("key:F") && action.count("pad:a"));
}

// Opening a FIFO for reading normally waits for a writer, and /dev/zero never reaches an end, so a
// plain open and read would hang on either.
TEST(InputBindings, aFifoOrDeviceInPlaceOfTheFileGivesTheDefaultsWithoutBlocking) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("quirandel-controls-fifo-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Without the FIFO the path would simply be missing, and the loader would take it for a first
    // run.
    ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zero.json");
    for (const char* name : {"fifo.json", "zero.json"}) {
        std::string message;
        InputBindings b = InputBindings::LoadOrCreate((dir / name).string(), message);
        EXPECT_NE(message.find("cannot read"), std::string::npos) << message;
        EXPECT_EQ(b.bindings.size(), InputBindings::Defaults().bindings.size());
    }
    fs::remove_all(dir);
}

// The folder is removed and not made again, so the first load has to create it along with the
// file. Writing the defaults is no fault and leaves the message empty.
TEST(InputBindings, theFirstRunWritesTheDefaultsAndABrokenFileIsLeftForThePlayerToMend) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("quirandel-controls-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::path file = dir / "controls.json";
    std::string message;
    InputBindings::LoadOrCreate(file.string(), message);
    EXPECT_EQ(message, "");
    ASSERT_TRUE(fs::exists(file));

    { std::ofstream(file) << "{ broken"; }
    InputBindings b = InputBindings::LoadOrCreate(file.string(), message);
    EXPECT_NE(message.find("default controls"), std::string::npos);
    EXPECT_FALSE(b.bindings.empty());
    std::ifstream in(file);
    // Reads the file back byte for byte: the second load must fall back to defaults in memory
    // without writing over the player's text.
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept, "{ broken");
    fs::remove_all(dir);
}

TEST(InputBindings, theHelpListsEveryRidingActionOnceWithAllItsKeys) {
    std::vector<std::string> lines = InputBindings::Defaults().HelpLines();
    // Finds a line by its ending and gives an empty string when none fits. The leading colon
    // matters: ": inclinar para trás" finds the line for K but not the stick's, where the same
    // words follow a slash.
    auto lineFor = [&](const std::string& what) {
        for (const std::string& l : lines)
            if (l.size() >= what.size() && l.compare(l.size() - what.size(), what.size(), what) == 0)
                return l;
        return std::string();
    };
    EXPECT_EQ(lineFor(": acelerar"), "W / Up / controle RT: acelerar");
    EXPECT_EQ(lineFor(": inclinar para trás"), "K: inclinar para trás");
    // A stick works both ways and is listed so.
    EXPECT_EQ(lineFor(": inclinar para a frente / inclinar para trás"),
              "controle analógico direito: inclinar para a frente / inclinar para trás");
    EXPECT_NE(lineFor(": virar à esquerda").find("A / Left"), std::string::npos);
    EXPECT_NE(lineFor(": freio traseiro (ré com a moto parada)").find("Space"), std::string::npos);
    EXPECT_NE(lineFor(": levantar a moto caída").find("Right Shift"), std::string::npos);
    EXPECT_NE(lineFor(": embreagem"), "");
    // A key that both is held and presses a button is listed once.
    EXPECT_EQ(lineFor(": subir / descer da moto"), "F / controle A: subir / descer da moto");
    EXPECT_EQ(lineFor(": grau (empinar)"), "G / controle X: grau (empinar)");
}

// A frame sees what is down now plus what was pressed since the last one. G is tapped and W held,
// so the first frame gives both and the second only W.
TEST(HeldSources, aTapBetweenTwoFramesCountsForOneFrameAndAHoldForAsLongAsItLasts) {
    quirandel::app::HeldSources s;
    using Set = std::set<std::string>;
    s.Press("key:G");
    s.Release("key:G");
    s.Press("key:W");
    EXPECT_EQ(s.Frame(), (Set{"key:G", "key:W"}));
    EXPECT_EQ(s.Frame(), (Set{"key:W"}));
    s.Press("pad:a");
    // Unlike Release, this also drops a press that no frame has seen yet, so pad:a never shows up.
    // W stays because its name does not begin with the prefix.
    s.ReleaseAll("pad:");  // the controller went away before the frame
    EXPECT_EQ(s.Frame(), (Set{"key:W"}));
    s.ReleaseAll();  // the window lost focus
    EXPECT_TRUE(s.Frame().empty());
}
