/*
 * Checks which trigger messages are sent, to whom and in which physics step. Listeners append to
 * one shared log and stamp each entry with a counter that StepCounted raises just before it runs a
 * step, so an expected event names the exact step it arrives in. The tests build a small scene,
 * run some steps and read the log back per listener through Of. Some also ask the physics world
 * how many trigger pairs it still tracks, which shows leftovers that no message would reveal.
 */
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/Collider.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

// One message as a listener received it. The defaulted == compares all four fields, so matching a
// whole Event checks the step, the receiver, the kind and the other side's tag at once.
struct Event {
    int step;
    std::string listener, kind, otherTag;
    bool operator==(const Event&) const = default;
};

// Writes to a log it does not own. The step is held as a pointer and read when the message
// arrives; a copy taken at construction would stamp every event with the number from the setup.
struct Listener : Component {
    Listener(std::vector<Event>* l, const int* s, std::string n) : log(l), step(s), name(std::move(n)) {}
    std::vector<Event>* log;
    const int* step;
    std::string name;
    void OnTriggerEnter(Collider& o) override { log->push_back({*step, name, "enter", o.gameObject().tag}); }
    void OnTriggerStay(Collider& o) override { log->push_back({*step, name, "stay", o.gameObject().tag}); }
    void OnTriggerExit(Collider& o) override { log->push_back({*step, name, "exit", o.gameObject().tag}); }
};

class TriggerTest : public PhysicsTest {
protected:
    // The counter goes up before the step, so messages sent during the first step carry 1. A bare
    // Step() in these tests would leave later events stamped one too low.
    void StepCounted(int n) {
        for (int i = 0; i < n; ++i) {
            ++step;
            Step();
        }
    }
    // Keeps the order of arrival, which lets the tests index the result by step.
    std::vector<Event> Of(const std::string& listener) const {
        std::vector<Event> out;
        for (const Event& e : log) {
            if (e.listener == listener) out.push_back(e);
        }
        return out;
    }
    // A sphere of radius 0.5 on a child of a gravity-free body, moving along x at 5 m/s
    // (0.1 m per step) from x = startX; the volume is a 2 m trigger cube at the origin.
    void BuildPassThrough(float startX) {
        volume = world.CreateObject("volume");
        volume->tag = "Volume";
        volume->AddComponent<BoxCollider>(Vector3{2, 2, 2})->SetTrigger(true);
        volume->AddComponent<Listener>(&log, &step, "volume");

        Object* body = world.CreateObject("bike");
        body->tag = "Moto";
        body->transform().SetPosition({startX, 0, 0});
        rb = body->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetVelocity({5, 0, 0});
        body->AddComponent<Listener>(&log, &step, "body");
        // The collider sits on the child and the Rigidbody on the parent; a listener on each shows
        // that both objects are told. Both carry the same tag, so the volume's log reads the same
        // whichever of them it names.
        shell = world.CreateObject("shell", &body->transform());
        shell->tag = "Moto";
        shell->AddComponent<SphereCollider>(0.5f);
        shell->AddComponent<Listener>(&log, &step, "shell");
    }

    std::vector<Event> log;
    int step = 0;
    Object* volume = nullptr;
    Object* shell = nullptr;
    Rigidbody* rb = nullptr;
};

}  // namespace

TEST_F(TriggerTest, aBodyPassingThroughAVolumeGetsEnterStayAndExitInTheRightStepsOnBothSides) {
    // After step k the sphere's centre is at -3.05 + 0.1 k: it overlaps the cube for k = 16..45.
    BuildPassThrough(-3.05f);
    StepCounted(60);
    for (const char* side : {"volume", "body", "shell"}) {
        SCOPED_TRACE(side);
        std::vector<Event> events = Of(side);
        // Contact needs a centre within 1 + 0.5 = 1.5 m of the origin. Step 15 leaves it at -1.55
        // and step 16 at -1.45, so 16 enters; step 45 gives 1.45 and step 46 gives 1.55, so 46
        // exits. One enter, 29 stays and one exit make 31.
        ASSERT_EQ(events.size(), 31u);
        const std::string other = std::string(side) == "volume" ? "Moto" : "Volume";
        EXPECT_EQ(events.front(), (Event{16, side, "enter", other}));
        // The enter of step 16 has index 0, so step k is at k - 16. The step that enters sends no
        // stay as well.
        for (int k = 17; k <= 45; ++k)
            EXPECT_EQ(events[static_cast<size_t>(k - 16)], (Event{k, side, "stay", other}));
        EXPECT_EQ(events.back(), (Event{46, side, "exit", other}));
    }
}

TEST_F(TriggerTest, aDisabledComponentHearsNothingAndADisabledColliderLeavesWithAnExit) {
    BuildPassThrough(-0.05f);  // inside from the first step
    // Only the volume's listener is switched off, not its collider: the pair still exists and the
    // shell goes on hearing it.
    volume->GetComponent<Listener>()->SetEnabled(false);
    StepCounted(3);
    EXPECT_TRUE(Of("volume").empty());
    ASSERT_EQ(Of("shell").size(), 3u);
    // Steps 1 to 3 gave enter, stay, stay. With the collider off, step 4 brings the exit and step
    // 5 nothing, hence four events in all.
    shell->GetComponent<SphereCollider>()->SetEnabled(false);
    StepCounted(2);
    std::vector<Event> events = Of("shell");
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events.back(), (Event{4, "shell", "exit", "Volume"}));
}

// Neither object has a Rigidbody. The wall stands at the zone's centre, so the silence comes from
// both being static and not from a lack of contact; the pair count shows that the pair is not even
// tracked.
TEST_F(TriggerTest, staticGeometryInsideAStaticVolumeReportsNothing) {
    Object* zone = world.CreateObject("zone");
    zone->AddComponent<BoxCollider>(Vector3{4, 4, 4})->SetTrigger(true);
    zone->AddComponent<Listener>(&log, &step, "zone");
    StaticBox("wall", {0, 0, 0}, {1, 1, 1});
    StepCounted(3);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(physics().triggerPairCount(), 0u);
}

TEST_F(TriggerTest, aTriggerOnABodyIgnoresTheBodysOwnCollidersButSeesTheGround) {
    // The tail scraping case: a trigger under a body, touching the road but inside the body's shell.
    Ground()->tag = "Asfalto";
    Object* bike = world.CreateObject("bike");
    bike->transform().SetPosition({0, 0.6f, 0});
    rb = bike->AddComponent<Rigidbody>();
    // Kinematic, so gravity does not pull the bike down: the tail stays at y = 0.6 - 0.5 = 0.1,
    // its box reaching from -0.1 to 0.3.
    rb->SetKinematic(true);
    bike->AddComponent<BoxCollider>(Vector3{0.5f, 0.5f, 1.5f});
    Object* tail = world.CreateObject("tail", &bike->transform());
    tail->transform().SetLocalPosition({0, -0.5f, -0.6f});
    tail->AddComponent<BoxCollider>(Vector3{0.3f, 0.4f, 0.3f})->SetTrigger(true);
    tail->AddComponent<Listener>(&log, &step, "tail");
    StepCounted(2);
    ASSERT_EQ(Of("tail").size(), 2u);
    EXPECT_EQ(Of("tail")[0], (Event{1, "tail", "enter", "Asfalto"}));
    EXPECT_EQ(Of("tail")[1], (Event{2, "tail", "stay", "Asfalto"}));
}

TEST_F(TriggerTest, aTriggerOnAMovingBodyMeetsAStaticTriggerVolume) {
    // The rider's interaction volume walking into a place's volume: two triggers, one on a body.
    Object* place = world.CreateObject("place");
    place->tag = "PostoDeGasolina";
    place->AddComponent<BoxCollider>(Vector3{2, 2, 2})->SetTrigger(true);
    place->AddComponent<Listener>(&log, &step, "place");
    Object* rider = world.CreateObject("rider");
    rider->tag = "Player";
    rider->transform().SetPosition({-2.05f, 0, 0});
    rb = rider->AddComponent<Rigidbody>();
    rb->SetKinematic(true);
    rider->AddComponent<SphereCollider>(0.5f)->SetTrigger(true);
    rider->AddComponent<Listener>(&log, &step, "rider");
    StepCounted(1);
    EXPECT_TRUE(log.empty());
    // Contact starts at 1 + 0.5 = 1.5 m: -2.05 was outside, -1.45 is 0.05 m inside and 5 is out
    // again. With one step after each move there is an enter and an exit but no stay.
    rider->transform().SetPosition({-1.45f, 0, 0});
    StepCounted(1);
    rider->transform().SetPosition({5, 0, 0});
    StepCounted(1);
    EXPECT_EQ(Of("place"),
              (std::vector<Event>{{2, "place", "enter", "Player"}, {3, "place", "exit", "Player"}}));
    EXPECT_EQ(Of("rider"), (std::vector<Event>{{2, "rider", "enter", "PostoDeGasolina"},
                                               {3, "rider", "exit", "PostoDeGasolina"}}));
}

TEST_F(TriggerTest, aVolumeDestroyedWithABodyInsideSendsNoExitAndLeavesNoPair) {
    BuildPassThrough(-0.05f);
    // At rest the sphere cannot leave by itself, so an exit could come only from the volume going
    // away.
    rb->SetVelocity({0, 0, 0});
    StepCounted(2);
    ASSERT_EQ(Of("shell").size(), 2u);
    world.Destroy(volume);
    StepCounted(3);  // removed at the end of the first of these frames
    std::vector<Event> events = Of("shell");
    ASSERT_EQ(events.size(), 3u);  // one more stay in the frame it was flagged, then nothing
    EXPECT_EQ(events.back().kind, "stay");
    EXPECT_EQ(physics().triggerPairCount(), 0u);
}

TEST_F(TriggerTest, aStaticVolumeHearsEveryKindOfBodyAndKeepsHearingOneThatFellAsleepInside) {
    // Each body is moved into the volume by its Transform, and kept there; the volume must hear it
    // enter and then stay, whatever kind of body it is and whether it is awake.
    struct Case {
        const char* name;
        bool kinematic, triggerShell, sleeps;
    };
    for (const Case& c : {Case{"dynamic", false, false, false}, Case{"kinematic", true, false, false},
                          Case{"kinematic with a trigger shell", true, true, false},
                          Case{"dynamic at rest", false, false, true}}) {
        SCOPED_TRACE(c.name);
        // The world is shared by all four cases, so the log and the counter start afresh in each.
        log.clear();
        step = 0;
        Object* zone = world.CreateObject("zone");
        zone->tag = "Casa";
        zone->transform().SetPosition({50, 0, 0});
        zone->AddComponent<BoxCollider>(Vector3{4, 4, 4})->SetTrigger(true);
        zone->AddComponent<Listener>(&log, &step, "zone");
        Object* body = world.CreateObject("body");
        body->tag = "Player";
        body->transform().SetPosition({60, 0, 0});
        Rigidbody* b = body->AddComponent<Rigidbody>();
        b->SetUseGravity(false);
        b->SetKinematic(c.kinematic);
        body->AddComponent<SphereCollider>(0.5f)->SetTrigger(c.triggerShell);
        StepCounted(2);
        EXPECT_TRUE(log.empty());
        body->transform().SetPosition({50.5f, 0, 0});
        // The body is put to sleep only after a step inside: it enters awake, and the stays that
        // follow are those of a sleeping body.
        if (c.sleeps) {
            StepCounted(1);
            b->Sleep();
        }
        StepCounted(3);
        std::vector<Event> events = Of("zone");
        // Three steps inside give enter, stay, stay; the sleeping case has one more. The last
        // event must carry the current step, which a volume that had stopped reporting would fail.
        ASSERT_GE(events.size(), 3u);
        EXPECT_EQ(events.front().kind, "enter");
        EXPECT_EQ(events.back(), (Event{step, "zone", "stay", "Player"}));
        // Without this check a body that had woken again would pass for a sleeping one.
        if (c.sleeps) {
            EXPECT_TRUE(b->IsSleeping());
        }
        // Destroyed objects go at the end of a frame, so one step is run before the next case puts
        // a zone in the same place.
        world.Destroy(zone);
        world.Destroy(body);
        StepCounted(1);
    }
}
