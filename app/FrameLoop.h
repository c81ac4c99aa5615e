#pragma once

namespace engine {
class World;
}

namespace quirandel::app {

class FrameLoop;

// What drives the one frame loop: the window, the headless demo, the automation session and the
// replay each write their input before a frame and show (or log) what came of it after.
class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    // Writes this frame's input; false ends the run before the frame.
    virtual bool BeforeFrame(FrameLoop& loop) = 0;
    // The frame's length: a fixed 1/60 s unless the driver plays in real time.
    virtual float FrameSeconds(FrameLoop& loop);
    virtual void AfterFrame(FrameLoop& loop, float dt) {}
};

// The frame loop every front end shares: the driver's input, the world's frame, the chores after
// it, and the count of frames run (what recordings and scripts time their input by).
class FrameLoop {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    explicit FrameLoop(engine::World& world) : world_(world) {}

    // Without a sound device nobody plays the one-shot sounds; they are then taken after each
    // frame so none pile up.
    void SetDrainOneShots(bool on) { drainOneShots_ = on; }

    // Runs frames until the driver stops or `frames` frames have run (no limit when negative).
    void Run(FrameDriver& driver, long frames = -1);
    // One frame of `dt` seconds without a driver's hooks (the driver calls this itself).
    void Step(float dt);

    engine::World& world() { return world_; }
    long frame() const { return frame_; }

private:
    engine::World& world_;
    long frame_ = 0;
    bool drainOneShots_ = true;
};

}  // namespace quirandel::app
