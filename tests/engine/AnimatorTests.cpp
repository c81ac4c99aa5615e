/*
 * Steps an animator through whole frames and checks clip time, transitions, damped parameters,
 * root motion, hand and head IK, bone lookup and the JSON form of its controller. The states come
 * from a controller built in code, and small components on the same object take part through hooks
 * called during the frame. A test sets parameters or hook fields, runs frames, then reads the
 * state or the bone transforms. Play and CrossFade change the reported state at once, while
 * transitions on conditions need a frame. Bones are found by name below the animator's object, so
 * a skeleton is built before the avatar is set.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/loop/World.h"

using namespace engine;
using Controller = AnimatorController;

namespace {

// Grounded (looping walk driven by "Forward") <-> Airborne on the bool "OnGround"; "Mount" is a
// two-second clip that goes on to "Seated" when it has played and "Sit" is set.
std::shared_ptr<Controller> RiderController() {
    auto c = std::make_shared<Controller>();
    // The last value is the default. OnGround starts as true, or the first frame would send the
    // rider to Airborne.
    c->parameters = {{"Forward", Controller::ParameterType::Float, 0.0f},
                     {"OnGround", Controller::ParameterType::Bool, 1.0f},
                     {"Sit", Controller::ParameterType::Trigger, 0.0f}};
    Controller::Layer base;
    Controller::State grounded;
    grounded.name = "Grounded";
    // A looping clip of one second whose root moves 2 m/s along local z at full stride.
    grounded.motion = {0.0f, 1.0f, true, Controller::Pose::Walk, {0, 0, 2}, 0.0f};
    // The same parameter scales the root speed and the pose, so at Forward = 0.5 the root moves 1
    // m/s and at 0 the legs hang still.
    grounded.rootSpeedParameter = "Forward";
    grounded.poseParameter = "Forward";
    // Taken as soon as the condition holds, without waiting for an exit time, and blended over 0.1
    // s.
    grounded.transitions = {
        {"Airborne", {{"OnGround", Controller::Condition::Mode::IfNot, 0}}, false, 1, 0.1f}};
    Controller::State airborne;
    airborne.name = "Airborne";
    airborne.transitions = {{"Grounded", {{"OnGround", Controller::Condition::Mode::If, 0}}, false, 1, 0.1f}};
    Controller::State mount;
    mount.name = "Mount";
    mount.motion = {0.0f, 2.0f, false, Controller::Pose::Seated, {}, 0.0f};
    // Needs both the trigger and a clip played to its end, normalized time 1. With a blend of 0 s
    // the change is immediate.
    mount.transitions = {{"Seated", {{"Sit", Controller::Condition::Mode::If, 0}}, true, 1.0f, 0.0f}};
    Controller::State seated;
    seated.name = "Seated";
    seated.motion.pose = Controller::Pose::Seated;
    base.states = {grounded, airborne, mount, seated};
    c->layers.push_back(base);
    return c;
}

// Takes the root motion over by reading it, as a walking character that moves its body does.
struct MoveReader : Component {
    Vector3 total{};
    // Sums the movement of each frame, so the total can be compared with the distance the object
    // would have covered.
    void OnAnimatorMove() override { total = total + gameObject().GetComponent<Animator>()->deltaPosition(); }
};

// Asks for the left hand at `goal` with full weight each time the hook runs. The layer index of
// every call is kept, so the list also shows whether, and how often, the hook was called.
struct HandReacher : Component {
    Vector3 goal{};
    std::vector<int> layers;
    void OnAnimatorIK(int layer) override {
        layers.push_back(layer);
        auto* a = gameObject().GetComponent<Animator>();
        a->SetIKPosition(AvatarIKGoal::LeftHand, goal);
        a->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1.0f);
    }
};

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        // No builder is needed: the scene starts empty and the objects are added to it directly.
        world.BuildScene("s", nullptr);
        rider = world.CreateObject("rider");
        animator = rider->AddComponent<Animator>();
        animator->SetController(RiderController());
    }
    // With the default step, 60 frames are one second.
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) world.Frame(dt);
    }
    World world;
    Object* rider = nullptr;
    Animator* animator = nullptr;
};

}  // namespace

// Each pair of step and count adds up to two seconds, as 120 / 60 or 100 * 0.02. A plain float sum
// could stop just under 1 on the last frame, and a transition that waits for the end would come a
// frame late.
TEST_F(AnimatorTest, aNonLoopingClipReachesNormalizedTimeOneAtItsLength) {
    // Frame lengths whose float sum falls just short of, or just past, the two-second clip.
    for (auto [dt, frames] : {std::pair{1.0f / 60.0f, 120}, {0.02f, 100}, {0.1f, 20}, {0.05f, 40}}) {
        // The clip has run to its end in the row before, so it is started again from 0.
        ASSERT_TRUE(animator->Play("Mount", 0, 0.0f));
        Frames(frames - 1, dt);
        EXPECT_LT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f) << dt;
        Frames(1, dt);
        const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
        // Sit is not set, so the finished clip stays in its state instead of going on to Seated.
        EXPECT_TRUE(info.IsName("Mount"));
        EXPECT_GE(info.normalizedTime, 1.0f) << "frames of " << dt << " s";
        EXPECT_FLOAT_EQ(info.length, 2.0f);
    }
}

TEST_F(AnimatorTest, playRestartsAStateAndIgnoresUnknownOnes) {
    animator->Play("Mount");
    Frames(60);
    // One second of a two-second clip.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-3f);
    animator->Play("Mount", 0, 0.0f);
    // Exactly 0, as no frame has run since the restart.
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    EXPECT_FALSE(animator->Play("Nowhere"));
    // The controller has a single layer, so index 3 is refused. A refused Play leaves the current
    // state alone.
    EXPECT_FALSE(animator->Play("Mount", 3));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Mount"));
    animator->speed = 2.0f;
    // Half a second at double speed plays one second of the clip, which is half of it again.
    Frames(30);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-3f);
}

TEST_F(AnimatorTest, transitionsFollowTheirConditionsExitTimeAndTriggers) {
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Grounded"));
    animator->SetBool("OnGround", false);
    // One frame is enough although the blend takes 0.1 s: the destination is reported from the
    // start of the blend.
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Airborne"));
    animator->SetBool("OnGround", true);
    // The blend to Airborne has only just begun here, and it does not hold up the transition back.
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Grounded"));

    // The trigger set early waits for the exit time, then is used up.
    animator->Play("Mount");
    animator->SetTrigger("Sit");
    // Normalized time is 0.5 here, short of the exit time of 1, so the trigger stays pending. The
    // next 60 frames reach it.
    Frames(60);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Mount"));
    Frames(60);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Seated"));
    // Taking the transition has reset the trigger, so a later Mount would not leave on this old
    // request.
    EXPECT_FALSE(animator->GetBool("Sit"));

    // A cross-fade reports its destination at once and blends for its duration.
    ASSERT_TRUE(animator->CrossFade("Grounded", 0.25f));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Grounded"));
    EXPECT_TRUE(animator->IsInTransition(0));
    // 16 frames are about 0.267 s, just over the blend of 0.25 s. 15 frames would land right on
    // the limit and hang on rounding.
    Frames(16);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_FALSE(animator->CrossFade("Nowhere", 0.25f));
}

TEST_F(AnimatorTest, aDampedFloatApproachesItsTargetWithoutOvershooting) {
    float last = 0.0f;
    for (int i = 0; i < 120; ++i) {
        // The time step is passed in, so the value moves with each call and no world frame is
        // needed. The 120 calls make 2 s, twenty times the damping time of 0.1 s.
        animator->SetFloat("Forward", 1.0f, 0.1f, 1.0f / 60.0f);
        const float v = animator->GetFloat("Forward");
        // Equality is allowed because the steps may become too small to show in a float near the
        // target.
        EXPECT_GE(v, last);
        EXPECT_LE(v, 1.0f);
        last = v;
    }
    EXPECT_NEAR(last, 1.0f, 1e-2f);
    // Without damping arguments the value is set at once and exactly.
    animator->SetFloat("Forward", 0.25f);
    EXPECT_EQ(animator->GetFloat("Forward"), 0.25f);
    // Reading an unknown parameter gives 0 and no failure.
    EXPECT_EQ(animator->GetFloat("Unknown"), 0.0f);
}

TEST_F(AnimatorTest, rootMotionMovesTheObjectUnlessAComponentTakesItOver) {
    rider->transform().SetEulerAngles({0, 90, 0});  // facing +x
    // The clip moves along local z, which the turn above maps to world +x.
    animator->applyRootMotion = true;
    animator->SetFloat("Forward", 0.5f);
    Frames(60);
    EXPECT_NEAR(rider->transform().position().x, 1.0f, 1e-3f) << "2 m/s at half stride for 1 s";

    // With this hook on the object, the animator still works out the movement but no longer
    // applies it: the object stays put while the reader collects the same 1 m.
    auto* reader = rider->AddComponent<MoveReader>();
    const Vector3 before = rider->transform().position();
    Frames(60);
    EXPECT_NEAR((rider->transform().position() - before).magnitude(), 0.0f, 1e-5f);
    EXPECT_NEAR(reader->total.x, 1.0f, 1e-3f);
}

TEST_F(AnimatorTest, limbIKPutsTheHandOnAReachableGoal) {
    // A bare arm: shoulder, elbow and hand 0.3 m apart, hanging down.
    auto bone = [&](const char* name, Transform* parent, Vector3 local) {
        // The names matter: they are what the avatar's bones are matched against.
        Object* o = world.CreateObject(name, parent);
        o->transform().SetLocalPosition(local);
        return &o->transform();
    };
    Transform* shoulder = bone("LeftUpperArm", &rider->transform(), {-0.2f, 1.5f, 0});
    Transform* elbow = bone("LeftLowerArm", shoulder, {0, -0.3f, 0});
    Transform* hand = bone("LeftHand", elbow, {0, -0.3f, 0});
    // Set after the arm is complete, since the bones are looked up among the objects below the
    // rider.
    animator->SetAvatar(Avatar::Humanoid("arm"));
    ASSERT_EQ(animator->GetBoneTransform(HumanBodyBones::LeftHand), hand);
    // A bone the skeleton lacks gives null, so callers have to check.
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::Head), nullptr);

    auto* reacher = rider->AddComponent<HandReacher>();
    // The arm reaches 0.3 + 0.3 = 0.6 m from the shoulder at (-0.2, 1.5, 0). The first two goals
    // are about 0.47 m and 0.42 m away and can be met; the third is 1.6 m straight ahead, so the
    // hand stops 1.6 - 0.6 = 1.0 m short.
    struct Case {
        Vector3 goal;
        float expectedError;
    };
    // Near, sideways, and out of reach (the arm then points straight at it).
    for (Case c :
         {Case{{0.1f, 1.3f, 0.3f}, 0.0f}, Case{{-0.6f, 1.4f, 0.1f}, 0.0f}, Case{{-0.2f, 1.5f, 1.6f}, 1.0f}}) {
        reacher->goal = c.goal;
        // One frame is enough: the hand is put on the goal in the same frame, without easing
        // towards it.
        Frames(1);
        EXPECT_NEAR((hand->position() - c.goal).magnitude(), c.expectedError, 2e-3f)
            << c.goal.x << " " << c.goal.y << " " << c.goal.z;
        EXPECT_NEAR((elbow->position() - shoulder->position()).magnitude(), 0.3f, 1e-4f)
            << "bones keep their length";
    }
    EXPECT_EQ(reacher->layers.front(), 0);
}

TEST(AnimatorControllerData, readsBackWhatItWrites) {
    const auto original = RiderController();
    std::string error;
    const auto copy = Controller::FromJson(original->ToJson(), &error);
    ASSERT_TRUE(copy) << error;
    // The two are compared as JSON, which takes in every state, transition and parameter that is
    // written out.
    EXPECT_EQ(copy->ToJson(), original->ToJson());
}

TEST(AnimatorControllerData, aMissingOrBrokenFileIsReportedByName) {
    const std::string dir = ::testing::TempDir();
    const std::string broken = dir + "/broken_controller.json";
    // The text breaks off inside the array, so it cannot be parsed. The temporary stream closes at
    // the end of the statement, which puts the text on disk before it is read.
    std::ofstream(broken) << "{\"layers\": [";
    const std::string good = dir + "/good_controller.json";
    std::ofstream(good) << RiderController()->ToJson().dump();
    std::string error;
    EXPECT_FALSE(Controller::FromFile(dir + "/absent.json", &error));
    // The message has to name the file, as the caller may be loading several controllers.
    EXPECT_NE(error.find("absent.json"), std::string::npos) << error;
    EXPECT_FALSE(Controller::FromFile(broken, &error));
    EXPECT_NE(error.find("broken_controller.json"), std::string::npos) << error;
    const auto read = Controller::FromFile(good, &error);
    ASSERT_TRUE(read) << error;
    EXPECT_NE(read->FindState(0, "Mount"), nullptr);
}

TEST(AnimatorControllerData, malformedDataIsRefusedWithThePathOfTheProblem) {
    // Each row pairs a faulty document with the path expected in the message, counting array
    // elements from 0. Of two states with one name, the second is the one reported.
    struct Case {
        const char* json;
        const char* pathInError;
    };
    const Case cases[] = {
        {R"({"layers": [{"states": [{"name": "A", "transitions": [{"to": "B"}]}]}]})",
         "/layers/0/states/0/transitions/0/to"},
        {R"({"layers": [{"states": [{"name": "A", "length": 0}]}]})", "/layers/0/states/0/length"},
        {R"({"parameters": [{"name": "x", "type": "colour"}]})", "/parameters/0/type"},
        {R"({"layers": [{"states": [{"name": "A", "speedParameter": "nope"}]}]})",
         "/layers/0/states/0/speedParameter"},
        {R"({"layers": [{"states": [{"name": "A"}, {"name": "A"}]}]})", "/layers/0/states/1/name"},
        {R"({"layers": {"states": []}})", "/layers"},
        {R"([1, 2])", ""},
    };
    for (const Case& c : cases) {
        std::string error;
        // Every row is well-formed JSON, so parsing succeeds and the refusal comes from the
        // controller's own checks.
        EXPECT_FALSE(Controller::FromJson(nlohmann::json::parse(c.json), &error)) << c.json;
        EXPECT_NE(error.find(c.pathInError), std::string::npos) << error;
    }
}

TEST_F(AnimatorTest, aSwappedBodyModelGetsItsBonesFound) {
    // Every model has the same bone names, so only the parent chain tells whose head was found.
    auto model = [&](const char* name) {
        Object* m = world.CreateObject(name, &rider->transform());
        Object* hips = world.CreateObject("Hips", &m->transform());
        world.CreateObject("Head", &hips->transform());
        return m;
    };
    Object* first = model("first");
    animator->SetAvatar(Avatar::Humanoid("body"));
    EXPECT_EQ(&animator->GetBoneTransform(HumanBodyBones::Head)->root(), &rider->transform());
    EXPECT_TRUE(animator->GetBoneTransform(HumanBodyBones::Head)->IsChildOf(first->transform()));

    // The old body is flagged for removal before the new one is bound: its bones are passed over.
    world.Destroy(first);
    Object* second = model("second");
    animator->SetAvatar(Avatar::Humanoid("body"));
    EXPECT_TRUE(animator->GetBoneTransform(HumanBodyBones::Head)->IsChildOf(second->transform()));

    // Bound first and destroyed after: the next frame finds the bones of the body still there.
    Object* third = model("third");
    animator->SetAvatar(Avatar::Humanoid("body"));
    // Two bodies are alive here, and the bones of the earlier one are used.
    ASSERT_TRUE(animator->GetBoneTransform(HumanBodyBones::Head)->IsChildOf(second->transform()));
    world.Destroy(second);
    // SetAvatar is not called again: the animator notices that its bones are gone and looks them
    // up anew.
    Frames(2);
    ASSERT_NE(animator->GetBoneTransform(HumanBodyBones::Head), nullptr);
    EXPECT_TRUE(animator->GetBoneTransform(HumanBodyBones::Head)->IsChildOf(third->transform()));
}

TEST_F(AnimatorTest, aDisabledAnimatorNeitherAdvancesNorCallsItsHooks) {
    auto* reacher = rider->AddComponent<HandReacher>();
    animator->Play("Mount");
    animator->SetEnabled(false);
    Frames(30);
    // Half a second of frames has passed without moving the clip.
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    EXPECT_TRUE(reacher->layers.empty());
    animator->SetEnabled(true);
    Frames(1);
    // One hook call for one enabled frame, as the controller has one layer; the disabled frames
    // are not made up for.
    EXPECT_EQ(reacher->layers.size(), 1u);
}

namespace {
// Sets the look target anew each time the hook runs. Weight and clamp are fields so that a test
// can change them between frames.
struct LookAtSetter : Component {
    Vector3 target{};
    float weight = 1.0f, clamp = 0.0f;
    void OnAnimatorIK(int) override {
        auto* a = gameObject().GetComponent<Animator>();
        a->SetLookAtPosition(target);
        a->SetLookAtWeight(weight, 0.0f, 1.0f, 0.0f, clamp);
    }
};
}  // namespace

TEST_F(AnimatorTest, theHeadTurnsTowardsTheLookTargetWithinItsClamp) {
    Object* head = world.CreateObject("Head", &rider->transform());
    head->transform().SetLocalPosition({0, 1.7f, 0});
    animator->SetAvatar(Avatar::Humanoid("head"));
    auto* look = rider->AddComponent<LookAtSetter>();
    look->target = {5, 1.7f, 0};  // 90 degrees to the right of where the head faces
    struct Case {
        float weight, clamp, expectedTurn;
    };
    // Weight scales the turn, so 0.5 * 90 = 45 degrees. Clamp narrows the range to (1 - clamp) *
    // 180 degrees: 0.75 allows 45, 1 allows none, and 0 leaves the full 90 free.
    for (Case c : {Case{1.0f, 0.0f, 90.0f}, Case{0.5f, 0.0f, 45.0f}, Case{1.0f, 0.75f, 45.0f},
                   Case{0.0f, 0.0f, 0.0f}, Case{1.0f, 1.0f, 0.0f}}) {
        // Puts the head back to facing forward, so a turn left from the row before cannot pass for
        // this row's result.
        head->transform().SetLocalRotation(Quaternion::identity());
        look->weight = c.weight;
        look->clamp = c.clamp;
        Frames(1);
        EXPECT_NEAR(Quaternion::Angle(head->transform().rotation(), rider->transform().rotation()),
                    c.expectedTurn, 0.5f)
            << "weight " << c.weight << ", clamp " << c.clamp;
    }
}

TEST(AnimatorControllerInCode, aTransitionToAMissingStateIsNeverTaken) {
    World world;
    world.BuildScene("s", nullptr);
    auto c = std::make_shared<Controller>();
    Controller::Layer layer;
    Controller::State idle;
    idle.name = "Idle";
    // No conditions and no exit time: this would be taken on the first frame if "Typo" existed.
    // Built in code, the controller does not pass the check that refuses such a target in JSON.
    idle.transitions = {{"Typo", {}, false, 1.0f, 0.0f}};
    layer.states = {idle};
    c->layers = {layer};
    auto* a = world.CreateObject("a")->AddComponent<Animator>();
    a->SetController(c);
    world.Frame(0.02f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorTest, theWalkCycleSwingsTheLegsInTurnAndStandsStillWithoutSpeed) {
    Object* hips = world.CreateObject("Hips", &rider->transform());
    hips->transform().SetLocalPosition({0, 1, 0});
    Transform* left = &world.CreateObject("LeftUpperLeg", &hips->transform())->transform();
    Transform* right = &world.CreateObject("RightUpperLeg", &hips->transform())->transform();
    animator->SetAvatar(Avatar::Humanoid("legs"));
    // Where a leg's knee would be: forward (+z) is positive.
    auto kneeForward = [](Transform* leg) { return leg->TransformDirection({0, -1, 0}).z; };

    animator->SetFloat("Forward", 0.0f);
    Frames(15);
    EXPECT_NEAR(kneeForward(left), 0.0f, 1e-4f);
    EXPECT_NEAR(kneeForward(right), 0.0f, 1e-4f);

    animator->SetFloat("Forward", 1.0f);
    // The frames above have already moved the clip on, so it is restarted to make the counts below
    // line up with the stride.
    animator->Play("Grounded", 0, 0.0f);
    Frames(15);  // a quarter of the one-second stride
    EXPECT_GT(kneeForward(left), 0.3f);
    EXPECT_LT(kneeForward(right), -0.3f);
    // 15 + 30 = 45 frames, 0.75 of the stride. Half a cycle after the first check, the signs are
    // swapped.
    Frames(30);  // three quarters: the legs have changed over
    EXPECT_LT(kneeForward(left), -0.3f);
    EXPECT_GT(kneeForward(right), 0.3f);
}
