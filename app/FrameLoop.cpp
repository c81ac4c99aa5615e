/*
 * Runs the world frame by frame, with the driver's input before each step and its report after,
 * until the driver or the frame limit ends the run.
 */
#include "app/FrameLoop.h"

#include "engine/audio/AudioSource.h"
#include "engine/loop/World.h"

namespace quirandel::app {

float FrameDriver::FrameSeconds(FrameLoop&) { return FrameLoop::kFrameSeconds; }

void FrameLoop::Step(float dt) {
    world_.Frame(dt);
    ++frame_;
    if (!drainOneShots_) return;
    for (engine::AudioSource* src : world_.ComponentsOfType<engine::AudioSource>()) src->TakeOneShots();
}

void FrameLoop::Run(FrameDriver& driver, long frames) {
    // The limit counts from the current frame: 50 more after 100 stop at 150.
    const long end = frames < 0 ? -1 : frame_ + frames;
    while (end < 0 || frame_ < end) {
        if (!driver.BeforeFrame(*this)) return;
        const float dt = driver.FrameSeconds(*this);
        Step(dt);
        driver.AfterFrame(*this, dt);
    }
}

}  // namespace quirandel::app
