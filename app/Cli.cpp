#include "app/Cli.h"
#include "app/DataLocation.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "app/CloudCommand.h"
#include "app/ContentCommand.h"
#include "app/HttplibTransport.h"
#include "app/PlayCommand.h"
#include "app/SaveCommand.h"
#include "app/RideCommand.h"
#include "app/ServerCommand.h"
#include "app/automation/AutomateCommand.h"
#include "app/automation/ReplayCommand.h"

namespace quirandel::app {

int RunCli(int argc, char** argv) {
    CLI::App cli{"Quirandel: an open-world motorcycle life simulation", "quirandel"};
    cli.set_version_flag("--version", std::string("quirandel ") + QUIRANDEL_VERSION + "\ndata: " + DataLocation::Default());
    cli.require_subcommand(0, 1);

    Options opts;
    cli.add_flag("--headless", opts.headless, "Run without a window or sound (the headless demo)");
    cli.add_option("--frames", opts.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", opts.seed, "Seed of the random generator");
    cli.add_option("--data-dir", opts.dataDir, "Directory of the save file");
    cli.add_option("--config-dir", opts.configDir, "Directory of the settings");
    cli.add_option("--content", opts.contentDir, "Directory of the content data to play");
    cli.add_option("--screenshot", opts.screenshot, "Write a PNG of the last frame and exit (with --frames)");
    auto* windowed = cli.add_flag("--windowed", opts.windowed, "Play in a window");
    cli.add_flag("--fullscreen", opts.fullscreen, "Play full screen")->excludes(windowed);
    cli.add_option("--record", opts.record, "Write every input change into FILE (replay it with `replay FILE`)");

    int exitCode = 0;
    // Tools register themselves here; each sets exitCode from its callback.
    RegisterSaveCommand(cli, opts, exitCode);
    AddRideCommand(cli, opts, exitCode);
    AddContentCommand(cli, opts, exitCode);
    AddAutomateCommand(cli, opts, exitCode);
    AddReplayCommand(cli, opts, exitCode);
    HttplibTransport::Register();
    AddServerCommand(cli, exitCode);
    AddCloudCommand(cli, opts, exitCode);

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    if (!cli.get_subcommands().empty()) return exitCode;
    return RunPlay(opts);
}

}  // namespace quirandel::app
