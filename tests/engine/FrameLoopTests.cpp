#include <gtest/gtest.h>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/loop/World.h"
#include "engine/render/RenderSettings.h"
#include "engine/schedule/Routine.h"

using namespace engine;

namespace {

struct StepCounter : Component {
    int fixedSteps = 0;
    void FixedUpdate() override { ++fixedSteps; }
};

// Shows a popup now and hides it `seconds` later, never cancelling an earlier hide.
struct Popup : Component {
    Routine HideAfter(float seconds) {
        co_await Wait{seconds};
        gameObject().SetActive(false);
    }
    void Show(float seconds) {
        gameObject().SetActive(true);
        StartCoroutine(HideAfter(seconds));
    }
};

// Lives on an object that stays active, so the popup's routines belong to something.
struct PopupDriver : Component {
    Object* popup = nullptr;
    Routine HideAfter(float seconds) {
        co_await Wait{seconds};
        popup->SetActive(false);
    }
    void Show(float seconds) {
        popup->SetActive(true);
        StartCoroutine(HideAfter(seconds));
    }
};

// Counts how often a routine reached its end, and whether its frame was freed.
struct Ticker : Component {
    int finished = 0;
    int* framesFreed = nullptr;
    struct Guard {
        int* counter;
        ~Guard() {
            if (counter) ++*counter;
        }
    };
    Routine Tick(float seconds) {
        Guard guard{framesFreed};
        co_await Wait{seconds};
        ++finished;
    }
};

class FrameLoopTest : public ::testing::Test {
protected:
    FrameLoopTest() { world.BuildScene("s", nullptr); }
    // Frames of `dt` until the game clock has passed `t` (within a frame's rounding).
    void RunUntil(float t, float dt = 0.1f) {
        while (world.time.timeAsDouble() < t - 1e-4) world.Frame(dt);
    }
    World world;
};

}  // namespace

TEST_F(FrameLoopTest, aFiftyMillisecondFrameRunsTwoFixedStepsAndCarriesTenMilliseconds) {
    auto* counter = world.CreateObject("c")->AddComponent<StepCounter>();
    world.Frame(0.05f);
    EXPECT_EQ(world.time.fixedStepsThisFrame(), 2);
    EXPECT_EQ(counter->fixedSteps, 2);
    EXPECT_NEAR(world.time.accumulator(), 0.01f, 1e-5f);
    // The carried time completes a step in the next short frame.
    world.Frame(0.01f);
    EXPECT_EQ(world.time.fixedStepsThisFrame(), 1);
    EXPECT_EQ(counter->fixedSteps, 3);
}

TEST_F(FrameLoopTest, aOneSecondStallRunsEightStepsAtMostAndDropsTheRest) {
    auto* counter = world.CreateObject("c")->AddComponent<StepCounter>();
    world.Frame(1.0f);
    EXPECT_EQ(world.time.fixedStepsThisFrame(), Time::kMaxStepsPerFrame);
    EXPECT_EQ(counter->fixedSteps, 8);
    EXPECT_LT(world.time.accumulator(), Time::kFixedStep);
    // The dropped time does not come back as a burst of steps later.
    world.Frame(0.02f);
    EXPECT_LE(world.time.fixedStepsThisFrame(), 1);
}

TEST_F(FrameLoopTest, delayedHidesAreNeverCancelledByALaterShow) {
    Object* popup = world.CreateObject("popup");
    auto* driver = world.CreateObject("driver")->AddComponent<PopupDriver>();
    driver->popup = popup;
    driver->Show(3.0f);  // t = 0
    RunUntil(2.0f);
    driver->Show(3.0f);  // t = 2
    RunUntil(2.9f);
    EXPECT_TRUE(popup->activeSelf());
    RunUntil(3.0f);
    EXPECT_FALSE(popup->activeSelf()) << "the first hide runs at t = 3 although a second show came at t = 2";
    popup->SetActive(true);
    RunUntil(4.9f);
    EXPECT_TRUE(popup->activeSelf());
    RunUntil(5.0f);
    EXPECT_FALSE(popup->activeSelf()) << "the second hide runs at t = 5";
}

TEST_F(FrameLoopTest, aRoutineOnTheObjectItHidesStillEnds) {
    // Hiding an object does not drop the routines of its components: only destruction does.
    auto* popup = world.CreateObject("popup")->AddComponent<Popup>();
    popup->Show(1.0f);
    RunUntil(1.0f);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    popup->gameObject().SetActive(true);
    RunUntil(3.0f);
    EXPECT_TRUE(popup->gameObject().activeSelf());
}

TEST_F(FrameLoopTest, aRoutineOutlivesASecondStartOfTheSameRoutine) {
    auto* t = world.CreateObject("t")->AddComponent<Ticker>();
    t->StartCoroutine(t->Tick(1.0f));
    RunUntil(0.5f);
    t->StartCoroutine(t->Tick(1.0f));
    RunUntil(1.0f);
    EXPECT_EQ(t->finished, 1);
    RunUntil(1.5f);
    EXPECT_EQ(t->finished, 2);
}

TEST_F(FrameLoopTest, aRoutineIsDroppedWithItsComponentAndItsFrameFreed) {
    int freed = 0;
    auto* t = world.CreateObject("t")->AddComponent<Ticker>();
    t->framesFreed = &freed;
    t->StartCoroutine(t->Tick(1.0f));
    RunUntil(0.5f);
    world.Destroy(&t->gameObject());
    RunUntil(2.0f);
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(world.scheduler.pendingCount(), 0u);
}

namespace {

// A service that, during its physics step, brings in the first animated object of the world and
// with it the animation service.
struct Spawning : WorldSystem {
    explicit Spawning(World& w) : world(w) {}
    void FixedStep(float) override {
        if (!spawned) world.CreateObject("passenger")->AddComponent<Animator>();
        spawned = true;
    }
    World& world;
    bool spawned = false;
};

}  // namespace

TEST_F(FrameLoopTest, aServiceCreatedDuringAPhysicsStepJoinsSafely) {
    world.System<Spawning>();
    world.System<RenderSettings>();  // a second service whose step follows the spawning one
    world.Frame(0.05f);
    ASSERT_NE(world.FindSystem<AnimationSystem>(), nullptr);
    EXPECT_EQ(world.FindSystem<AnimationSystem>()->animators().size(), 1u);
    world.Frame(0.05f);
}

TEST_F(FrameLoopTest, aWaitEndsOnTheFrameWhoseClockReachesItDespiteFloatFrameLengths) {
    // 0.02f and 1/60f are not exact in binary: their sums fall a hair short of, or past, whole
    // seconds. A 3 s wait must still end on the 150th (or 180th) frame, not one later.
    for (auto [dt, frames] : {std::pair{0.02f, 150}, {1.0f / 60.0f, 180}, {0.05f, 60}}) {
        Object* popup = world.CreateObject("popup");
        auto* driver = world.CreateObject("driver")->AddComponent<PopupDriver>();
        driver->popup = popup;
        driver->Show(3.0f);
        for (int i = 0; i < frames - 1; ++i) world.Frame(dt);
        EXPECT_TRUE(popup->activeSelf()) << dt;
        world.Frame(dt);
        EXPECT_FALSE(popup->activeSelf()) << "frames of " << dt << " s";
    }
}
