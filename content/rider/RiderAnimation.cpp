/*
 * Builds the rider's animator controller in code: a blended standing-to-running state, an airborne
 * state and a state for mounting, riding and getting off. Scripts steer it through parameters, and
 * states and parameters are matched by their text names, so a renamed one must change everywhere
 * it is used. Each call makes a new controller.
 */
#include "content/rider/RiderAnimation.h"

#include <algorithm>

#include "engine/animation/AnimatorController.h"

namespace quirandel::content {

namespace {

using Controller = engine::AnimatorController;
using Mode = Controller::Condition::Mode;
using Pose = Controller::Pose;

constexpr float kWalkSpeed = 1.4f;  // m/s at forward 0.5
constexpr float kRunSpeed = 5.0f;   // m/s at forward 1
constexpr int kForwardSteps = 20;   // blend motions between standing and running
constexpr float kMountSeconds = 2.0f;
constexpr float kDismountSeconds = 3.0f;

Controller::Motion Clip(float threshold, float seconds, bool loop, Pose pose) {
    Controller::Motion m;
    m.threshold = threshold;
    m.length = seconds;
    m.loop = loop;
    m.pose = pose;
    return m;
}

Controller::Transition When(const std::string& to, const std::string& param, Mode mode, float fade) {
    Controller::Transition t;
    t.to = to;
    // The 0 is a filler threshold: If and IfNot test a bool and compare with no number.
    t.conditions.push_back({param, mode, 0.0f});
    t.duration = fade;
    return t;
}

Controller::State Grounded() {
    Controller::State s;
    s.name = "Grounded";
    s.blendParameter = "Forward";
    s.poseParameter = "Forward";
    // The inclusive bound gives 21 motions, 0.05 apart. Each carries its own forward speed, so the
    // blend follows RiderWalkSpeed closely, and step 10 falls exactly on the bend at 0.5.
    for (int i = 0; i <= kForwardSteps; ++i) {
        const float f = static_cast<float>(i) / kForwardSteps;
        Controller::Motion m = Clip(f, 1.0f, true, i == 0 ? Pose::Idle : Pose::Walk);
        m.rootVelocity = {0.0f, 0.0f, RiderWalkSpeed(f)};
        s.motions.push_back(m);
    }
    s.transitions.push_back(When("Airborne", "OnGround", Mode::IfNot, 0.15f));
    return s;
}

Controller::State Airborne() {
    Controller::State s;
    s.name = "Airborne";
    s.motion = Clip(0.0f, 1.0f, true, Pose::Idle);
    s.transitions.push_back(When("Grounded", "OnGround", Mode::If, 0.1f));
    return s;
}

Controller::State DriveBike() {
    Controller::State s;
    s.name = "Drive Bike";
    s.blendParameter = "BikeStatus";
    // The thresholds are the values of "BikeStatus". Only 3 loops, as the lasting seated motion;
    // the others play once.
    s.motions = {Clip(1.0f, kMountSeconds, false, Pose::Seated),
                 Clip(2.0f, kMountSeconds, false, Pose::Seated), Clip(3.0f, 1.0f, true, Pose::Seated),
                 Clip(4.0f, kDismountSeconds, false, Pose::Seated),
                 Clip(5.0f, kDismountSeconds, false, Pose::Seated)};
    // Standing up blends back into the walking pose once he is half-way off.
    Controller::Transition off = When("Grounded", "DriveBike", Mode::IfNot, 0.4f);
    off.hasExitTime = true;
    // Both conditions must hold: "DriveBike" is off and half the clip has played, which is 1.5 s
    // of a 3 s dismount.
    off.exitTime = 0.5f;
    s.transitions.push_back(off);
    return s;
}

}  // namespace

// Two straight pieces that meet at walking speed: 0.25 gives 0.7 m/s, 0.5 gives 1.4 and 0.75 gives
// 3.2. Negative input gives 0, and anything above 1 is held at 5.
float RiderWalkSpeed(float forward) {
    if (forward <= 0.0f) return 0.0f;
    if (forward <= 0.5f) return kWalkSpeed * forward / 0.5f;
    return kWalkSpeed + (kRunSpeed - kWalkSpeed) * (std::min(forward, 1.0f) - 0.5f) / 0.5f;
}

std::shared_ptr<const engine::AnimatorController> RiderAnimatorController() {
    auto c = std::make_shared<Controller>();
    c->name = "Rider";
    using T = Controller::ParameterType;
    for (const char* f :
         {"Forward", "Turn", "Jump", "JumpLeg", "BikeStatus", "lean", "moveAlong", "reverseSpeed"})
        c->parameters.push_back({f, T::Float, 0.0f});
    for (const char* b : {"DriveBike", "NaMoto", "idleBikeMotard", "idleBikeChop", "idleBikeSport"})
        c->parameters.push_back({b, T::Bool, 0.0f});
    // Starts true, unlike the other bools; otherwise the first update could send him from Grounded
    // to Airborne.
    c->parameters.push_back({"OnGround", T::Bool, 1.0f});
    Controller::Layer base;
    base.defaultState = "Grounded";
    base.states = {Grounded(), Airborne(), DriveBike()};
    c->layers.push_back(base);
    return c;
}

}  // namespace quirandel::content
