/*
 * Checks the order in which the world calls component hooks, and what scene loads and destruction
 * do to objects. Probe components write each hook call as a line such as "awake a" into the
 * fixture's log, which they reach through a global pointer. The tests build or load a scene, run
 * frames, and then compare positions, counts or absences in that log. Some effects show at once
 * and others only after a frame, so where a test places its world.Frame calls is part of what it
 * checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/World.h"
#include "engine/scene/Ref.h"

using namespace engine;

namespace {

// Hooks have no access to the fixture, so it lends them its log here; while this is null, entries
// are dropped.
std::vector<std::string>* g_log = nullptr;
void Log(std::string entry) {
    if (g_log) g_log->push_back(std::move(entry));
}

struct Probe : Component {
    explicit Probe(std::string n) : name(std::move(n)) {}
    std::string name;
    void Awake() override { Log("awake " + name); }
    void OnEnable() override { Log("enable " + name); }
    void Start() override { Log("start " + name); }
    void FixedUpdate() override { Log("fixed " + name); }
    void Update() override { Log("update " + name); }
    void OnDisable() override { Log("disable " + name); }
    void OnDestroy() override { Log("destroy " + name); }
};

// The class passes itself as template argument, so that Instance belongs to this type alone. The
// destroy test checks that it is set once the scene is built and null again after the object is
// gone.
struct Manager : SingleInstance<Manager> {};

struct Spawner : Component {
    void Awake() override {
        // Components added while the scene is being woken up still wake before any start hook.
        gameObject().AddComponent<Probe>("late");
        Log("awake spawner");
    }
    void Start() override { Log("start spawner"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    LifecycleTest() { g_log = &log; }
    ~LifecycleTest() override {
        g_log = nullptr;  // before the world's teardown hooks run
    }
    // A missing entry gives SIZE_MAX, which sorts after every real position. Tests compare with it
    // to say that a hook has not run.
    size_t IndexOf(const std::string& entry) const {
        auto it = std::find(log.begin(), log.end(), entry);
        return it == log.end() ? SIZE_MAX : static_cast<size_t>(it - log.begin());
    }
    // Declared before world so that it is destroyed after it: members go in reverse order of
    // declaration.
    std::vector<std::string> log;
    World world;
};

}  // namespace

TEST_F(LifecycleTest, everyCreationHookOfASceneRunsBeforeAnyStartHook) {
    world.BuildScene("s", [](Scene& s) {
        s.CreateObject("a")->AddComponent<Probe>("a");
        s.CreateObject("spawner")->AddComponent<Spawner>();
        s.CreateObject("b")->AddComponent<Probe>("b");
    });
    world.Frame(0.02f);
    // An awake entry that is missing yields SIZE_MAX and wins the max, so the ASSERT_NE below
    // catches it.
    size_t lastAwake =
        std::max({IndexOf("awake a"), IndexOf("awake b"), IndexOf("awake late"), IndexOf("awake spawner")});
    size_t firstStart =
        std::min({IndexOf("start a"), IndexOf("start b"), IndexOf("start late"), IndexOf("start spawner")});
    ASSERT_NE(lastAwake, SIZE_MAX);
    ASSERT_NE(firstStart, SIZE_MAX);
    EXPECT_LT(lastAwake, firstStart);
    EXPECT_LT(IndexOf("start a"), IndexOf("fixed a"));
    EXPECT_LT(IndexOf("fixed a"), IndexOf("update a"));
}

TEST_F(LifecycleTest, startRunsOnceBeforeTheFirstStepOfARuntimeComponent) {
    world.BuildScene("s", nullptr);
    world.Frame(0.02f);
    Object* o = world.CreateObject("o");
    o->AddComponent<Probe>("x");
    // Awake and enable run inside AddComponent, while start waits for the next frame. The scene is
    // empty, so these two entries are the whole log.
    EXPECT_EQ(log, (std::vector<std::string>{"awake x", "enable x"}));
    world.Frame(0.02f);
    world.Frame(0.02f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "start x"), 1);
    EXPECT_LT(IndexOf("start x"), IndexOf("fixed x"));
}

TEST_F(LifecycleTest, objectsInactiveAtBuildTimeAreCreatedOnFirstActivation) {
    Object* hidden = nullptr;
    world.BuildScene("s", [&](Scene& s) {
        hidden = s.CreateObject("hidden");
        hidden->AddComponent<Probe>("h");
        // Hidden while the scene is still being built, so the probe is not woken with the rest;
        // compare a later test that hides its object after BuildScene and finds it awake already.
        hidden->SetActive(false);
    });
    world.Frame(0.02f);
    EXPECT_EQ(IndexOf("awake h"), SIZE_MAX);
    hidden->SetActive(true);
    // No frame has run since SetActive, so waking must happen inside that call. Start still needs
    // the frame below.
    EXPECT_NE(IndexOf("awake h"), SIZE_MAX);
    world.Frame(0.02f);
    EXPECT_NE(IndexOf("start h"), SIZE_MAX);
    hidden->SetActive(false);
    EXPECT_EQ(log.back(), "disable h");
}

TEST_F(LifecycleTest, destroyIsDeferredToTheEndOfTheFrameAndClearsInstanceAndRefs) {
    Object* m = nullptr;
    world.BuildScene("s", [&](Scene& s) {
        m = s.CreateObject("manager");
        m->AddComponent<Manager>();
        m->AddComponent<Probe>("m");
    });
    ASSERT_NE(Manager::Instance, nullptr);
    // Ref turns false when its object is destroyed. The raw pointer m does not, so it must not be
    // used after the next frame.
    Ref<Object> ref(m);
    world.Destroy(m);
    EXPECT_TRUE(ref);  // still there until the frame ends
    world.Frame(0.02f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Manager::Instance, nullptr);
    EXPECT_NE(IndexOf("destroy m"), SIZE_MAX);
    EXPECT_EQ(world.scene().objects().size(), 0u);
}

TEST_F(LifecycleTest, persistentObjectsSurviveASceneChangeAndOthersAreDestroyed) {
    world.scenes.Register("next", [](Scene& s) { s.CreateObject("fresh")->AddComponent<Probe>("fresh"); });
    Object* keep = nullptr;
    world.BuildScene("first", [&](Scene& s) {
        keep = s.CreateObject("data");
        keep->AddComponent<Probe>("keep");
        // The child is never marked itself; it has to survive because its parent does.
        s.CreateObject("child", &keep->transform());
        s.CreateObject("gone")->AddComponent<Probe>("gone");
    });
    world.DontDestroyOnLoad(keep);
    ASSERT_TRUE(world.scenes.LoadScene("next"));
    // LoadScene only accepts the request, and the switch takes place within this frame.
    world.Frame(0.02f);
    EXPECT_EQ(world.scene().name(), "next");
    EXPECT_NE(world.scene().Find("data"), nullptr);
    EXPECT_NE(world.scene().Find("child"), nullptr);
    EXPECT_EQ(world.scene().Find("gone"), nullptr);
    EXPECT_NE(IndexOf("destroy gone"), SIZE_MAX);
    EXPECT_EQ(IndexOf("destroy keep"), SIZE_MAX);
}

TEST_F(LifecycleTest, anAsynchronousLoadReportsProgressAndSwitchesAtTheEndOfAFrame) {
    world.scenes.Register("big", [](Scene& s) {
        // Each step takes its own copy of i, because the loop variable is gone by the time a step
        // runs in a later frame.
        for (int i = 0; i < 3; ++i)
            s.AddBuildStep([i](Scene& sc) { sc.CreateObject("part" + std::to_string(i)); });
    });
    world.BuildScene("loading", nullptr);
    auto op = world.scenes.LoadSceneAsync("big");
    ASSERT_TRUE(op);
    // Starts below any real progress, so that a first report of 0 passes the check that progress
    // never falls.
    float last = -1.0f;
    int frames = 0;
    // The limit of 20 frames turns a load that never ends into a failed check instead of a hang.
    while (!op->isDone && frames < 20) {
        world.Frame(0.02f);
        EXPECT_GE(op->progress, last);
        if (!op->isDone) {
            EXPECT_LT(op->progress, 1.0f);
        }
        last = op->progress;
        ++frames;
    }
    EXPECT_TRUE(op->isDone);
    EXPECT_GT(frames, 1);
    EXPECT_EQ(world.scene().name(), "big");
    EXPECT_EQ(world.scene().objects().size(), 3u);
    EXPECT_FALSE(world.scenes.LoadScene("unknown"));
}

TEST_F(LifecycleTest, findWithTagReturnsActiveObjectsOnly) {
    world.BuildScene("s", [](Scene& s) {
        Object* a = s.CreateObject("a");
        a->tag = "Moto";
        a->SetActive(false);
        s.CreateObject("b")->tag = "Moto";
    });
    // Object "a" has the same tag and was created first, so getting "b" shows that inactive
    // objects are skipped. The ASSERT guards the dereference on the next line.
    ASSERT_NE(world.FindWithTag("Moto"), nullptr);
    EXPECT_EQ(world.FindWithTag("Moto")->name, "b");
    EXPECT_EQ(world.FindWithTag("Player"), nullptr);
}

TEST_F(LifecycleTest, aNewerLoadReplacesAnAsynchronousLoadStillBeingBuilt) {
    world.scenes.Register("slow", [](Scene& s) {
        s.CreateObject("slowObject")->AddComponent<Probe>("slow");
        // Five steps that do nothing keep this load unfinished after a single frame.
        for (int i = 0; i < 5; ++i) s.AddBuildStep([](Scene&) {});
    });
    world.scenes.Register("quick",
                          [](Scene& s) { s.CreateObject("quickObject")->AddComponent<Probe>("quick"); });
    world.BuildScene("menu", nullptr);
    auto slow = world.scenes.LoadSceneAsync("slow");
    world.Frame(0.02f);  // the slow scene is half built
    ASSERT_TRUE(world.scenes.LoadScene("quick"));
    world.Frame(0.02f);
    // The switch comes at the end of a frame, so the start hook of the new scene needs one more.
    world.Frame(0.02f);
    EXPECT_EQ(world.scene().name(), "quick");
    // An abandoned load never reports that it is done, so code waiting on isDone alone would wait
    // forever. Its objects are dropped without being woken.
    EXPECT_FALSE(slow->isDone);
    EXPECT_EQ(IndexOf("awake slow"), SIZE_MAX);
    EXPECT_NE(IndexOf("start quick"), SIZE_MAX);
    for (Component* c : world.components()) EXPECT_FALSE(c->destroyed());
}

TEST_F(LifecycleTest, aComponentDisabledBeforeItsStartStartsOnceWhenFirstEnabledOrShown) {
    Probe* disabled = nullptr;
    Object* hidden = nullptr;
    world.BuildScene("s", [&](Scene& s) {
        disabled = s.CreateObject("d")->AddComponent<Probe>("d");
        disabled->SetEnabled(false);
        hidden = s.CreateObject("h");
        hidden->AddComponent<Probe>("h");
    });
    hidden->SetActive(false);  // awake already, hidden before its first step
    for (int i = 0; i < 3; ++i) world.Frame(0.02f);
    EXPECT_EQ(IndexOf("start d"), SIZE_MAX);
    EXPECT_EQ(IndexOf("start h"), SIZE_MAX);
    // Toggling before the next frame must not queue a second start: two enables still give one
    // "start d".
    disabled->SetEnabled(true);
    disabled->SetEnabled(false);
    disabled->SetEnabled(true);
    hidden->SetActive(true);
    for (int i = 0; i < 3; ++i) world.Frame(0.02f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "start d"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "start h"), 1);
    EXPECT_LT(IndexOf("start d"), IndexOf("update d"));
}
