/*
 * Runs a headless game from a stream of JSON lines. ScriptDriver sits inside the frame loop:
 * before a frame it carries out commands one after another until one asks for frames, then lets
 * the loop run that many and reads on. The end of the input or a quit command ends the loop.
 * RunAutomate sets up the game, the command session and the optional recording around it, and its
 * exit status sums up the whole script.
 */
#include "app/automation/AutomateCommand.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "app/FrameLoop.h"
#include "app/GameSession.h"
#include "app/automation/AutomationSession.h"
#include "app/automation/InputRecording.h"
#include "app/automation/LineReader.h"
#include "app/automation/StateSnapshot.h"

namespace quirandel::app {

namespace {

using nlohmann::json;

// Reads commands until one asks for frames, runs them through the frame loop, answers each line.
class ScriptDriver : public FrameDriver {
public:
    ScriptDriver(AutomationSession& session, std::istream& in, std::ostream& out)
        : session_(session), reader_(in), out_(out) {}

    bool BeforeFrame(FrameLoop&) override {
        while (stepsLeft_ == 0) {
            if (quit_ || !NextCommand()) return false;
        }
        --stepsLeft_;
        return true;
    }
    void AfterFrame(FrameLoop&, float) override {
        session_.AfterFrame();
        if (stepsLeft_ == 0) Send(session_.StepAnswer());
    }
    // A malformed line outranks a failed check, so a script with both ends with 2.
    int ExitStatus() const { return malformed_ ? 2 : failed_ ? 1 : 0; }

private:
    // Reads and carries out one line; false at the end of the input.
    bool NextCommand() {
        std::string line;
        const LineReader::Result r = reader_.Next(line);
        if (r == LineReader::Result::End) return false;
        if (r == LineReader::Result::TooLong) {
            // The line is skipped and reading goes on, but the mark stays and shows in the exit
            // status.
            malformed_ = true;
            Send({{"ok", false},
                  {"error",
                   "the line is longer than " + std::to_string(LineReader::kMaxLine) + " bytes; skipped"},
                  {"line", reader_.lineNumber()}});
            return true;
        }
        // Blank lines and comment lines (starting with #) are no commands.
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') return true;
        AutomationSession::Answer a = session_.ExecuteLine(line);
        malformed_ = malformed_ || a.malformed;
        failed_ = failed_ || a.failedExpect;
        // Only noted here, so the quit command still gets its answer before BeforeFrame ends the
        // loop.
        quit_ = a.quit;
        if (a.json.value("ok", false) == false) a.json["line"] = reader_.lineNumber();
        // The answer to a step waits until AfterFrame has seen its last frame, so it reports the
        // frame and time reached. A step of 0 frames is answered at once.
        if (a.stepFrames > 0) stepsLeft_ = a.stepFrames;
        else Send(a.json);
        return true;
    }
    void Send(const json& answer) {
        // Invalid UTF-8 is replaced instead of throwing. The flush matters to a program that waits
        // for each answer before it sends the next command.
        out_ << answer.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
        out_.flush();
    }

    AutomationSession& session_;
    LineReader reader_;
    std::ostream& out_;
    long stepsLeft_ = 0;
    bool quit_ = false, malformed_ = false, failed_ = false;
};

}  // namespace

int RunAutomate(const Options& opts, std::istream& in, std::ostream& out) {
    GameSession session(opts);
    const std::string problems = session.Start(opts.start);
    // Content problems are reported on standard error, which keeps the answers clear of them, and
    // the session goes on.
    if (!problems.empty()) std::cerr << "quirandel: content problems:\n" << problems;

    FrameLoop loop(session.world);
    AutomationSession commands(session.world, loop, opts);
    std::unique_ptr<InputRecording> recording;
    if (!opts.record.empty()) {
        recording = std::make_unique<InputRecording>();
        std::string error;
        if (!recording->Open(opts.record, session.RecordingHeader(), error)) {
            std::cerr << "quirandel: " << error << "\n";
            return 1;
        }
        recording->Attach(session.world.input, loop);
        commands.SetRecorder(recording.get());
    }
    ScriptDriver driver(commands, in, out);
    loop.Run(driver);  // until the input ends or a quit
    if (recording) {
        // The recording closes with the state the game ended in, taken after the loop's last
        // frame.
        recording->Finish(StateSnapshot::Take(session.world, loop.frame()));
        recording->Detach(session.world.input);
    }
    return driver.ExitStatus();
}

void AddAutomateCommand(CLI::App& cli, Options& opts, int& exitCode) {
    CLI::App* automate = cli.add_subcommand(
        "automate",
        "A headless game driven by JSON lines on standard input, one JSON answer line per command");
    automate->fallthrough();  // --content, --seed, --record and the other common options may follow
    automate->add_option("--start", opts.start, "Where the session starts: game (the game scene at once)")
        ->check(CLI::IsMember({"game"}));
    // Runs while the command line is parsed and holds references, so opts and exitCode must still
    // exist then.
    automate->callback([&opts, &exitCode] { exitCode = RunAutomate(opts, std::cin, std::cout); });
}

}  // namespace quirandel::app
