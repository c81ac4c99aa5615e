/*
 * Builds the whole command line, parses it once and then either plays or returns a tool's result.
 * The tools hook callbacks into the parser, and these run inside cli.parse, reading the shared
 * options and storing their result in exitCode. Both are locals of RunCli that the callbacks hold
 * by reference, so parsing must happen before RunCli returns.
 */
#include "app/Cli.h"
#include "app/DataLocation.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdint>
#include <iostream>
#include <limits>

#include "app/CloudCommand.h"
#include "app/ContentCommand.h"
#include "app/HttplibTransport.h"
#include "app/PlayCommand.h"
#include "app/RideCommand.h"
#include "app/SaveCommand.h"
#include "app/ServerCommand.h"
#include "app/automation/AutomateCommand.h"
#include "app/automation/ReplayCommand.h"

namespace quirandel::app {

namespace {

// About 190 days of game time at 60 frames a second: more is a typing slip, not a run.
constexpr uint64_t kMaxFrames = 1'000'000'000;

// A whole number from 0 to `max` in plain digits: no sign, no exponent, no empty text. Checked
// before conversion, so an overflow can't wrap into something accepted.
CLI::Validator WholeNumber(uint64_t max) {
    // An empty return string accepts the text, and anything else becomes the error message. With a
    // max of 1000000000, "-5" fails the digit test and "1000000001" fails the range test.
    return CLI::Validator(
        [max](std::string& text) -> std::string {
            const std::string shown = text.size() > 24 ? text.substr(0, 20) + "..." : text;
            if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
                return "'" + shown + "' is not a number (a whole number from 0 to " + std::to_string(max) +
                       ")";
            }
            uint64_t value = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            // Twenty nines are all digits but overflow 64 bits, so from_chars reports an error and
            // the text is refused as too large.
            if (ec != std::errc() || end != text.data() + text.size() || value > max) {
                return shown + " is more than " + std::to_string(max);
            }
            return "";
        },
        "NUMBER");
}

}  // namespace

int RunCli(int argc, char** argv) {
    CLI::App cli{"Quirandel: an open-world motorcycle life simulation", "quirandel"};
    cli.set_version_flag(
        "--version", std::string("quirandel ") + QUIRANDEL_VERSION + "\ndata: " + DataLocation::Default());
    // No subcommand is valid and means play; two at once are refused.
    cli.require_subcommand(0, 1);

    Options opts;
    cli.add_flag("--headless", opts.headless, "Run without a window or sound (the headless demo)");
    // The validator takes no sign, so the default of -1 (run until quit) can't be typed; leaving
    // the option out selects it.
    cli.add_option("--frames", opts.frames, "Stop after N frames")->check(WholeNumber(kMaxFrames));
    cli.add_option("--seed", opts.seed, "Seed of the random generator")
        ->check(WholeNumber(std::numeric_limits<uint64_t>::max()));
    cli.add_option("--data-dir", opts.dataDir, "Directory of the save file");
    cli.add_option("--config-dir", opts.configDir, "Directory of the settings");
    cli.add_option("--content", opts.contentDir, "Directory of the content data to play")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--screenshot", opts.screenshot, "Write a PNG of the last frame and exit (with --frames)");
    auto* windowed = cli.add_flag("--windowed", opts.windowed, "Play in a window");
    cli.add_flag("--fullscreen", opts.fullscreen, "Play full screen")->excludes(windowed);
    cli.add_option("--record", opts.record,
                   "Write every input change into FILE (replay it with `replay FILE`)");

    int exitCode = 0;
    // Tools register themselves here; each sets exitCode from its callback.
    RegisterSaveCommand(cli, opts, exitCode);
    AddRideCommand(cli, opts, exitCode);
    AddContentCommand(cli, opts, exitCode);
    AddAutomateCommand(cli, opts, exitCode);
    AddReplayCommand(cli, opts, exitCode);
    // Comes before the parse, because the tools' callbacks already run during it.
    HttplibTransport::Register();
    AddServerCommand(cli, exitCode);
    AddCloudCommand(cli, opts, exitCode);

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version requests arrive here too: exit prints their text and gives 0, while a
        // real parse error gives a nonzero code.
        return cli.exit(e);
    }
    // A parsed subcommand has already done its work by now, so only its code is left to pass on.
    if (!cli.get_subcommands().empty()) return exitCode;
    return RunPlay(opts);
}

}  // namespace quirandel::app
