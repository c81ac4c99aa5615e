#include "app/PlayCommand.h"

#include <cstdlib>
#include <iostream>

#include "app/GameSession.h"
#include "app/GlWindow.h"
#include "app/HeadlessDemo.h"
#include "app/WindowFrontEnd.h"
#include "app/automation/InputRecording.h"
#include "app/automation/StateSnapshot.h"
#include "game/GameManager.h"

namespace quirandel::app {

namespace {

constexpr long kScreenshotFrames = 60;

// Why the game cannot open a window here, or empty when it may try.
std::string NoDisplayReason(const Options& opts) {
    if (opts.headless) return "--headless";
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && GlWindow::IsHeadlessDriver(driver)) return std::string("SDL_VIDEODRIVER=") + driver;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland)) return "no display";
    return {};
}

// A window the player closed saves the game before the world goes.
void SaveIfClosed(GameSession& session, const WindowFrontEnd& front) {
    if (front.closedByPlayer() && !session.SaveOnQuit() && GameManager::Instance)
        std::cerr << "quirandel: the game could not be saved on quitting\n";
}

// Plays in the window; with --record, into a recording that ends with the final state (taken
// before the quit's save, which a replay does not run).
int PlayInWindow(GameSession& session, WindowFrontEnd& front, const Options& opts) {
    if (opts.record.empty()) {
        const int code = front.Run(opts.frames, opts.screenshot);
        SaveIfClosed(session, front);
        return code;
    }
    InputRecording recording;
    std::string error;
    if (!recording.Open(opts.record, session.RecordingHeader(), error)) {
        std::cerr << "quirandel: " << error << "\n";
        return 1;
    }
    const int code = front.Run(opts.frames, opts.screenshot, &recording);
    recording.Finish(StateSnapshot::Take(session.world, front.framesRun()));
    SaveIfClosed(session, front);
    std::cerr << "quirandel: recorded " << front.framesRun() << " frames into " << opts.record << "\n";
    return code;
}

}  // namespace

int RunPlay(const Options& given) {
    Options opts = given;
    // A screenshot needs an end: without --frames it is taken after one game second.
    if (!opts.screenshot.empty() && opts.frames < 0) opts.frames = kScreenshotFrames;
    if (opts.frames == 0 && !opts.screenshot.empty()) {
        std::cerr << "quirandel: --screenshot needs at least one frame (--frames 1 or more)\n";
        return 2;
    }
    GameSession session(opts);
    std::string reason = NoDisplayReason(opts);
    if (reason.empty()) {
        WindowFrontEnd front(session.world, opts);
        if (front.Open(reason)) {
            // A player's game goes through the start screens; the headless demo rides at once.
            std::string problems = session.Start();
            if (!problems.empty()) std::cerr << "quirandel: content problems:\n" << problems;
            return PlayInWindow(session, front, opts);
        }
    }
    if (!opts.record.empty()) {
        std::cerr << "quirandel: --record plays in the window, and there is none (" << reason
                  << "); record a script with `quirandel automate --record FILE`\n";
        return 1;
    }
    std::string problems = session.Load();
    if (!problems.empty()) std::cerr << "quirandel: content problems:\n" << problems;
    if (!opts.screenshot.empty()) {
        std::cerr << "quirandel: cannot take a screenshot without a window (" << reason << ")\n";
        return 1;
    }
    if (!opts.headless) std::cout << "quirandel: " << reason << "; running the headless demo\n";
    return HeadlessDemo::Run(session.world, opts.frames, std::cout);
}

}  // namespace quirandel::app
