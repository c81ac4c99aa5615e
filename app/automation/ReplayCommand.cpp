/*
 * Runs a recorded game again and prints the state it ends in. The recording is read and checked
 * line by line before anything else happens; then scratch directories replace the save and
 * settings paths in a copy of the options, and the session is built from that copy. The frame loop
 * calls the driver, which hands each command to the automation session once its frame has come.
 * With the check on, the end state is compared with the recorded one. A recording that can't be
 * used gives exit code 1, while a single failing command is only reported.
 */
#include "app/automation/ReplayCommand.h"

#include <unistd.h>
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <vector>

#include "app/FrameLoop.h"
#include "app/GameSession.h"
#include "app/automation/AutomationSession.h"
#include "app/automation/InputRecording.h"
#include "app/automation/LineReader.h"
#include "app/automation/StateSnapshot.h"
#include "engine/platform/StoragePaths.h"

namespace quirandel::app {

namespace {

using nlohmann::json;

// What Read takes from the file. ReplayDriver keeps a reference to it, so it has to outlive the
// driver.
struct Recording {
    json header;
    std::vector<json> commands;  // in frame order, each with "f"
    json finalState;             // null when the recording was cut short
    // The frame of the "end" line, or of the last command when there is none; ReplayDriver stops
    // the loop there.
    long endFrame = 0;
};

bool Read(const std::string& file, Recording& rec, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file;
        return false;
    }
    LineReader reader(in);
    std::string line;
    long last = 0;
    for (LineReader::Result r; (r = reader.Next(line)) != LineReader::Result::End;) {
        const std::string where = file + ":" + std::to_string(reader.lineNumber()) + ": ";
        // Parsing without exceptions gives a discarded value for bad JSON, and a line that is too
        // long is turned into null, so the object test below catches both.
        json j = r == LineReader::Result::Line ? json::parse(line, nullptr, false) : json();
        if (!j.is_object()) {
            error = where + "not a line of a recording";
            return false;
        }
        if (reader.lineNumber() == 1) {
            if (j.value("quirandel_recording", 0) != InputRecording::kFormat) {
                error = where + "not a quirandel input recording (or of another format)";
                return false;
            }
            rec.header = j;
            continue;
        }
        // A missing "f" or "cmd" becomes null and fails the type tests. As last begins at 0, a
        // negative frame is refused too. Frames 5, 5, 7 pass, while 7, 5 fails at the second line.
        const json f = j.value("f", json());
        if (!f.is_number_integer() || f.get<long>() < last || !j.value("cmd", json()).is_string()) {
            error = where + "a line needs \"cmd\" and a frame \"f\" no earlier than the line before";
            return false;
        }
        last = f.get<long>();
        // Reading stops here, so lines after "end" are not looked at.
        if (j["cmd"] == "end") {
            rec.finalState = j.value("state", json());
            rec.endFrame = last;
            return true;
        }
        rec.commands.push_back(std::move(j));
    }
    // Still null only when the file held no line at all, since a first line that is no header has
    // already failed.
    if (rec.header.is_null()) {
        error = file + ": empty recording";
        return false;
    }
    rec.endFrame = last;
    return true;
}

// Feeds the recorded commands in at their frames.
class ReplayDriver : public FrameDriver {
public:
    ReplayDriver(AutomationSession& session, const Recording& rec) : session_(session), rec_(rec) {}

    // Commands go in before the frame they were recorded at runs. With an endFrame of 120 the
    // answer turns false at frame 120, after the commands of that frame have been applied.
    bool BeforeFrame(FrameLoop& loop) override {
        ApplyDue(loop.frame());
        return loop.frame() < rec_.endFrame;
    }
    void AfterFrame(FrameLoop&, float) override { session_.AfterFrame(); }
    // The commands recorded after the last frame ran.
    void ApplyDue(long frame) {
        // next_ only moves forward, so another call for the same frame applies nothing twice. A
        // command that fails is reported and stepped over, and the replay goes on.
        while (next_ < rec_.commands.size() && rec_.commands[next_]["f"].get<long>() <= frame) {
            AutomationSession::Answer a = session_.Execute(rec_.commands[next_]);
            if (!a.json.value("ok", false))
                std::cerr << "quirandel: replay frame " << frame << ": "
                          << a.json.value("error", std::string()) << "\n";
            ++next_;
        }
    }

private:
    AutomationSession& session_;
    const Recording& rec_;
    size_t next_ = 0;
};

// A replay plays in scratch save and settings directories: it starts from the save and settings
// the recorded run started from, and what it saves (a new rider, the autosaves) never reaches the
// player's own save. The scratch directories go when the replay ends.
class ScratchDirs {
public:
    // An empty root_ means that Make never got a directory. The error_code overload keeps a failed
    // removal from throwing out of the destructor.
    ~ScratchDirs() {
        std::error_code ec;
        if (!root_.empty()) std::filesystem::remove_all(root_, ec);
    }
    // Points `opts` at scratch directories holding the recording's start files, or, for a recording
    // without them, copies of the directories `opts` names (the game's own when none).
    bool Make(Options& opts, const json& startFiles, std::string& error) {
        namespace fs = std::filesystem;
        std::error_code ec;
        // mkdtemp writes the chosen name over the X's in place, so the pattern has to be a
        // writable string.
        std::string pattern = (fs::temp_directory_path(ec) / "quirandel-replay-XXXXXX").string();
        if (ec || !mkdtemp(pattern.data())) {
            error = "cannot make a scratch directory for the replay's save";
            return false;
        }
        // Set before the directories are filled, so that the destructor also removes them when a
        // later step fails.
        root_ = pattern;
        // Both source paths are worked out before opts is pointed at the scratch directories
        // below.
        const fs::path data =
            opts.dataDir.empty() ? engine::StoragePaths::DefaultDataDir() : fs::path(opts.dataDir);
        const fs::path config =
            opts.configDir.empty() ? engine::StoragePaths::DefaultConfigDir() : fs::path(opts.configDir);
        if (startFiles.is_object()) {
            fs::create_directories(root_ / "data", ec);
            fs::create_directories(root_ / "config", ec);
            // A missing "data" or "config" entry is passed on as an empty object.
            const json none = json::object();
            if (!InputRecording::WriteDirectoryFiles(startFiles.value("data", none), root_ / "data", error) ||
                !InputRecording::WriteDirectoryFiles(startFiles.value("config", none), root_ / "config",
                                                     error))
                return false;
        } else if (!Copy(data, root_ / "data", error) || !Copy(config, root_ / "config", error)) {
            return false;
        }
        opts.dataDir = (root_ / "data").string();
        opts.configDir = (root_ / "config").string();
        return true;
    }

private:
    // A source that doesn't exist is no error: the target is made first and simply stays empty.
    static bool Copy(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::create_directories(to, ec);
        if (!ec && fs::exists(from, ec))
            fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
        if (ec) error = "cannot copy " + from.string() + " for the replay: " + ec.message();
        return !ec;
    }
    std::filesystem::path root_;
};

}  // namespace

int RunReplay(const Options& given, const std::string& file, bool check, std::ostream& out) {
    Recording rec;
    std::string error;
    if (!Read(file, rec, error)) {
        std::cerr << "quirandel: " << error << "\n";
        return 1;
    }
    // A copy, so the caller's options keep their own directories and seed.
    Options opts = given;
    // Declared before the session and so destroyed after it: the directories are still there while
    // the session is torn down.
    ScratchDirs scratch;
    if (!scratch.Make(opts, rec.header.value("start_files", json()), error)) {
        std::cerr << "quirandel: " << error << "\n";
        return 1;
    }
    // A seed that is missing or of another type is ignored, and the one in the given options
    // stays.
    if (rec.header.contains("seed") && rec.header["seed"].is_number_unsigned())
        opts.seed = rec.header["seed"].get<uint64_t>();
    GameSession session(opts);
    const std::string version = rec.header.value("version", std::string("?"));
    // Version and content are tested before Start, so a recording that doesn't fit ends the run
    // before play begins. The session is built earlier because it knows the content directory.
    if (version != QUIRANDEL_VERSION) {
        std::cerr << "quirandel: " << file << " was recorded by version " << version << ", this is "
                  << QUIRANDEL_VERSION << "; it would not replay the same\n";
        return 1;
    }
    if (rec.header.value("content", std::string()) !=
        InputRecording::ContentFingerprint(session.contentDir())) {
        std::cerr << "quirandel: " << file << " was recorded on other content than " << session.contentDir()
                  << "; it would not replay the same\n";
        return 1;
    }
    const std::string problems = session.Start(rec.header.value("start", std::string()));
    if (!problems.empty()) std::cerr << "quirandel: content problems:\n" << problems;

    FrameLoop loop(session.world);
    AutomationSession commands(session.world, loop, opts);
    ReplayDriver driver(commands, rec);
    loop.Run(driver);
    // Takes in commands due at the frame the loop stopped on that are still waiting, so that the
    // state below includes their effect.
    driver.ApplyDue(loop.frame());
    const json state = StateSnapshot::Take(session.world, loop.frame());
    // Printed before the check, so the state is there even when the check fails. Invalid UTF-8 in
    // a text is replaced, where the default handler would throw.
    out << state.dump(-1, ' ', false, json::error_handler_t::replace) << "\n";
    if (!check) return 0;
    if (rec.finalState.is_null()) {
        std::cerr << "quirandel: " << file << " holds no final state to check against (cut short?)\n";
        return 1;
    }
    if (state != rec.finalState) {
        std::string keys;
        // Only top-level keys are named: a difference in nothing but the gear shows as "bike".
        for (const auto& [key, value] : state.items())
            if (!rec.finalState.is_object() || !rec.finalState.contains(key) || rec.finalState[key] != value)
                keys += " " + key;
        std::cerr << "quirandel: the replay ends in another state than the recording (differing:" << keys
                  << ")\n";
        return 1;
    }
    std::cerr << "quirandel: the replay ends in the recorded state (frame " << loop.frame() << ")\n";
    return 0;
}

// The callback runs while the command line is parsed, after this function has returned, so file
// and check live in shared pointers that it holds. opts and exitCode are captured by reference and
// must outlive the parse.
void AddReplayCommand(CLI::App& cli, Options& opts, int& exitCode) {
    CLI::App* replay =
        cli.add_subcommand("replay", "Replay an input recording headless and print the final state");
    // Options the subcommand doesn't know are passed up to the parent, so general options may
    // follow `replay`.
    replay->fallthrough();
    auto file = std::make_shared<std::string>();
    auto check = std::make_shared<bool>(false);
    replay->add_option("file", *file, "The recording (from --record)")->required();
    replay->add_flag("--check", *check, "Exit 1 when the final state differs from the recorded one");
    replay->callback(
        [&opts, &exitCode, file, check] { exitCode = RunReplay(opts, *file, *check, std::cout); });
}

}  // namespace quirandel::app
