/*
 * Runs one state machine per controller layer and turns layer 0 into root motion and bone
 * rotations. Game code writes parameters into a single map of floats; Advance moves the layer
 * clocks and takes the transitions whose conditions read that map. States change through Enter,
 * whether by Play, CrossFade, a transition or a new controller. PoseBones then writes the pose and
 * SolveIK bends it, so goals count only when set between BeginIKPass and SolveIK. The layers hold
 * raw pointers into the controller, which the shared pointer keeps alive.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/LimbIK.h"
#include "engine/animation/ProceduralPose.h"
#include "engine/loop/World.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Ref.h"

namespace engine {

using Controller = AnimatorController;

namespace {

// Frame times that add up to a whole number of clip lengths within float rounding count as that
// whole number, so "the clip has played once" reads 1 and not 0.9999999.
float NormalizedTime(double time, float length) {
    // Written as a negation so that a NaN length is caught too. A state without a length stays at
    // 0 and so never reaches an exit time above 0.
    if (!(length > 0.0f)) return 0.0f;
    const double t = time / length;
    const double whole = std::round(t);
    // 2.999999 s of a 1.5 s clip gives 1.9999993, within 1e-5 of 2, and reads 2; 2.99 s gives
    // 1.9933 and stays as it is.
    return static_cast<float>(std::abs(t - whole) < 1e-5 ? whole : t);
}

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

void Animator::Awake() { world().System<AnimationSystem>().Add(this); }

void Animator::OnDestroy() {
    if (auto* sys = world().FindSystem<AnimationSystem>()) sys->Remove(this);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    params_.clear();
    layers_.clear();
    // Without a controller the animator is left with no parameters and no layers, so Play and
    // CrossFade return false. Parameters that setters had created are gone as well.
    if (!controller_) return;
    for (const Controller::Parameter& p : controller_->parameters) {
        params_[p.name] = Param{p.type, p.defaultValue, 0.0f};
    }
    layers_.resize(controller_->layers.size());
    for (size_t i = 0; i < controller_->layers.size(); ++i) {
        const Controller::Layer& layer = controller_->layers[i];
        // A layer that names no default starts in its first state. With no state at all the
        // pointer is null, and Advance passes over the layer until something enters a state.
        const Controller::State* first =
            layer.defaultState.empty() ? (layer.states.empty() ? nullptr : &layer.states.front())
                                       : controller_->FindState(static_cast<int>(i), layer.defaultState);
        Enter(i, first, 0.0f, 0.0f);
    }
}

// ---- Parameters

Animator::Param& Animator::ParamFor(const std::string& name, Controller::ParameterType type) {
    // The type is set only on creation. SetBool on a declared trigger changes its value but leaves
    // it a trigger, so a transition still consumes it.
    auto [it, created] = params_.try_emplace(name);
    if (created) it->second.type = type;
    return it->second;
}

const Animator::Param* Animator::FindParam(const std::string& name) const {
    auto it = params_.find(name);
    return it == params_.end() ? nullptr : &it->second;
}

void Animator::SetFloat(const std::string& name, float value) {
    if (!Finite(value)) return;
    Param& p = ParamFor(name, Controller::ParameterType::Float);
    p.value = value;
    // A direct set also ends any smoothing under way; the next damped call starts from rest and
    // not with the old velocity.
    p.dampVelocity = 0.0f;
}

void Animator::SetFloat(const std::string& name, float value, float dampTime, float deltaTime) {
    if (!Finite(value) || !Finite(dampTime) || !Finite(deltaTime)) return;
    Param& p = ParamFor(name, Controller::ParameterType::Float);
    if (dampTime <= 0.0f) {
        p.value = value;
        p.dampVelocity = 0.0f;
        return;
    }
    // With no time passed, value and velocity stay as they are, but the parameter now exists, at 0
    // if it was new.
    if (deltaTime <= 0.0f) return;
    p.value = Mathf::SmoothDamp(p.value, value, p.dampVelocity, dampTime, deltaTime);
}

float Animator::GetFloat(const std::string& name) const {
    const Param* p = FindParam(name);
    return p ? p->value : 0.0f;
}

void Animator::SetInteger(const std::string& name, int value) {
    // Integers share the float storage, which holds each whole number exactly up to 16,777,216 in
    // either direction.
    ParamFor(name, Controller::ParameterType::Int).value = static_cast<float>(value);
}

int Animator::GetInteger(const std::string& name) const {
    // Rounds to the nearest whole number, halves away from zero: a parameter at 2.5 reads 3, and
    // one at -2.5 reads -3.
    return static_cast<int>(std::lround(GetFloat(name)));
}

void Animator::SetBool(const std::string& name, bool value) {
    ParamFor(name, Controller::ParameterType::Bool).value = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(const std::string& name) const { return GetFloat(name) != 0.0f; }

void Animator::SetTrigger(const std::string& name) {
    // Stays set across frames until a transition that tests it is taken or it is reset. Setting it
    // twice before that counts once.
    ParamFor(name, Controller::ParameterType::Trigger).value = 1.0f;
}

void Animator::ResetTrigger(const std::string& name) {
    ParamFor(name, Controller::ParameterType::Trigger).value = 0.0f;
}

// ---- States

const Controller::Motion& Animator::MotionOf(const Controller::State& s) const {
    // Picks the one motion whose threshold is nearest; motions are not mixed. With thresholds 0, 2
    // and 6, a value of 3.5 picks 2. At 4 the motions at 2 and 6 are equally near, and the strict
    // comparison keeps the earlier one.
    if (s.motions.empty()) return s.motion;
    const float v = GetFloat(s.blendParameter);
    const Controller::Motion* best = &s.motions.front();
    for (const Controller::Motion& m : s.motions) {
        if (std::abs(m.threshold - v) < std::abs(best->threshold - v)) best = &m;
    }
    return *best;
}

float Animator::StateSpeed(const Controller::State& s) const {
    float v = s.speed;
    // A named parameter that nobody has set reads 0 and holds the state still. Speed 1.5 with the
    // parameter at 0.5 gives 0.75.
    if (!s.speedParameter.empty()) v *= GetFloat(s.speedParameter);
    return v;
}

bool Animator::Play(const std::string& state, int layer, float normalizedTime) {
    if (!controller_) return false;
    // Enter indexes the layers without a check, so a wrong layer index relies on FindState
    // returning null here.
    const Controller::State* s = controller_->FindState(layer, state);
    if (!s) return false;
    if (!Finite(normalizedTime)) normalizedTime = 0.0f;
    Enter(static_cast<size_t>(layer), s, normalizedTime, 0.0f);
    return true;
}

bool Animator::CrossFade(const std::string& state, float duration, int layer, float normalizedTime) {
    if (!controller_) return false;
    const Controller::State* s = controller_->FindState(layer, state);
    if (!s) return false;
    if (!Finite(normalizedTime)) normalizedTime = 0.0f;
    // A duration that is zero, negative or not finite becomes a fade of 0, which makes this the
    // same jump as Play.
    Enter(static_cast<size_t>(layer), s, normalizedTime,
          Finite(duration) && duration > 0.0f ? duration : 0.0f);
    return true;
}

bool Animator::IsInTransition(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return false;
    return layers_[static_cast<size_t>(layer)].previous != nullptr;
}

void Animator::Enter(size_t layer, const Controller::State* next, float normalizedTime, float fade) {
    LayerState& ls = layers_[layer];
    // A fade needs a state to come from; otherwise the change is a cut. Entering during a running
    // fade drops its source, and the state that was fading in becomes the new source. `previous`
    // is set only while fade time is left, which is what IsInTransition relies on.
    if (fade > 0.0f && ls.state) {
        ls.previous = ls.state;
        ls.previousTime = ls.time;
        ls.fade = ls.fadeLength = fade;
    } else {
        ls.previous = nullptr;
        ls.fade = ls.fadeLength = 0.0f;
    }
    ls.state = next;
    // The clock runs in seconds, so the fraction is scaled by the motion chosen now: 0.25 of a 2 s
    // clip starts at 0.5 s.
    ls.time = next ? normalizedTime * MotionOf(*next).length : 0.0f;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return info;
    const LayerState& ls = layers_[static_cast<size_t>(layer)];
    if (!ls.state) return info;
    const Controller::Motion& m = MotionOf(*ls.state);
    info.name = ls.state->name;
    info.length = m.length;
    info.loop = m.loop;
    // The state's own speed, without its speed parameter or the animator's `speed`.
    info.speed = ls.state->speed;
    // Not wrapped for loops: two and a half rounds read 2.5.
    info.normalizedTime = NormalizedTime(ls.time, m.length);
    return info;
}

bool Animator::ConditionsHold(const Controller::Transition& t) const {
    using Mode = Controller::Condition::Mode;
    // All conditions must hold, so an empty list passes. An unknown parameter reads 0, which
    // satisfies IfNot.
    for (const Controller::Condition& c : t.conditions) {
        const float v = GetFloat(c.parameter);
        bool ok = false;
        switch (c.mode) {
            case Mode::If: ok = v != 0.0f; break;
            case Mode::IfNot: ok = v == 0.0f; break;
            case Mode::Greater: ok = v > c.threshold; break;
            case Mode::Less: ok = v < c.threshold; break;
            case Mode::Equals: ok = v == c.threshold; break;
            case Mode::NotEqual: ok = v != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::ConsumeTriggers(const Controller::Transition& t) {
    // Called only for the transition taken, so triggers tested by others stay set. The lookup does
    // not create parameters, and bools keep their value.
    for (const Controller::Condition& c : t.conditions) {
        auto it = params_.find(c.parameter);
        if (it != params_.end() && it->second.type == Controller::ParameterType::Trigger)
            it->second.value = 0.0f;
    }
}

void Animator::TakeTransitions(size_t layer) {
    LayerState& ls = layers_[layer];
    if (!ls.state) return;
    const float nt = NormalizedTime(ls.time, MotionOf(*ls.state).length);
    // A transition to a state the layer lacks (a controller built in code) is never taken.
    auto ready = [&](const Controller::Transition& t) {
        // The exit time is compared with the unwrapped time. With exit time 0.9 on a 2 s clip the
        // transition may go from 1.8 s on, in later loops too, as soon as its conditions hold.
        return (!t.hasExitTime || nt >= t.exitTime) && ConditionsHold(t) &&
               controller_->FindState(static_cast<int>(layer), t.to);
    };
    // Any-state transitions first, never into the state already playing; at most one per frame.
    const Controller::Layer& data = controller_->layers[layer];
    const Controller::Transition* taken = nullptr;
    for (const Controller::Transition& t : data.anyStateTransitions) {
        if (t.to != ls.state->name && ready(t)) {
            taken = &t;
            break;
        }
    }
    if (!taken) {
        // List order is the priority: the first transition that is ready wins.
        for (const Controller::Transition& t : ls.state->transitions) {
            if (ready(t)) {
                taken = &t;
                break;
            }
        }
    }
    if (!taken) return;
    ConsumeTriggers(*taken);
    // The new state starts at 0; time by which the old one ran past its exit point is not carried
    // over.
    Enter(layer, controller_->FindState(static_cast<int>(layer), taken->to), 0.0f, taken->duration);
}

// ---- Frame steps

void Animator::Advance(float dt) {
    // Cleared before the early return, so a frame without time reports no motion instead of
    // repeating the last one. Such a frame takes no transitions either, and triggers wait.
    deltaPosition_ = {};
    deltaRotation_ = Quaternion::identity();
    velocity_ = {};
    if (!controller_ || !(dt > 0.0f) || !Finite(dt)) return;
    const float rate = Finite(speed) ? speed : 0.0f;
    for (size_t i = 0; i < layers_.size(); ++i) {
        LayerState& ls = layers_[i];
        if (!ls.state) continue;
        const float stateDt = dt * rate * StateSpeed(*ls.state);
        // A negative speed plays backwards and stops at the start of the clip.
        if (Finite(stateDt)) ls.time = std::max(0.0, ls.time + stateDt);
        if (ls.fade > 0.0f) {
            // The outgoing state moves on at the incoming state's rate, while the fade itself
            // counts plain frame time: a 0.25 s fade lasts 0.25 s at any speed.
            ls.previousTime += stateDt;
            ls.fade = std::max(0.0f, ls.fade - dt);
            if (ls.fade == 0.0f) ls.previous = nullptr;
        }
        // Must come before the transitions, so that the motion belongs to the state that played
        // during this step. Only layer 0 moves the root.
        if (i == 0) AccumulateRootMotion(*ls.state, stateDt);
        TakeTransitions(i);
    }
    velocity_ = deltaPosition_ / dt;
}

void Animator::AccumulateRootMotion(const Controller::State& s, float stateDt) {
    // Replaces the deltas, which works because Advance calls this for one layer only. A root
    // velocity of 3 forward, a speed parameter of 0.5 and a step of 0.02 s give 0.03 forward,
    // turned into world space by the object's rotation. An unnamed parameter counts as 1, a named
    // but unset one as 0.
    const Controller::Motion& m = MotionOf(s);
    const float move = s.rootSpeedParameter.empty() ? 1.0f : GetFloat(s.rootSpeedParameter);
    const float turn = s.rootTurnParameter.empty() ? 1.0f : GetFloat(s.rootTurnParameter);
    const Vector3 local = m.rootVelocity * (move * stateDt);
    deltaPosition_ = transform().rotation() * local;
    deltaRotation_ = Quaternion::AngleAxis(m.rootTurnSpeed * turn * stateDt, Vector3::up());
}

Vector3 Animator::deltaPosition() const {
    // A read outside the move pass does not count as taking over the motion.
    if (inMovePass_) rootMotionTaken_ = true;
    return deltaPosition_;
}

Quaternion Animator::deltaRotation() const {
    if (inMovePass_) rootMotionTaken_ = true;
    return deltaRotation_;
}

void Animator::BeginMovePass() {
    // Decided anew each frame: when a component stops reading the deltas, the animator moves the
    // object again.
    rootMotionTaken_ = false;
    inMovePass_ = true;
}

void Animator::ApplyRootMotionIfUnhandled() {
    inMovePass_ = false;
    if (!applyRootMotion || rootMotionTaken_) return;
    Transform& t = transform();
    t.SetPositionAndRotation(t.position() + deltaPosition_, deltaRotation_ * t.rotation());
}

// ---- Bones

void Animator::SetAvatar(std::shared_ptr<const Avatar> avatar) {
    avatar_ = std::move(avatar);
    BindBones();
}

namespace {
// Depth first and including the root itself, so the first match wins when names repeat.
Transform* FindDescendant(Transform& root, const std::string& name) {
    if (root.gameObject().name == name) return &root;
    for (Transform* c : root.children()) {
        if (c->gameObject().destroyed()) continue;
        if (Transform* t = FindDescendant(*c, name)) return t;
    }
    return nullptr;
}
}  // namespace

void Animator::BindBones() {
    boundBones_ = 0;
    for (size_t i = 0; i < bones_.size(); ++i) {
        bones_[i].reset();
        restPose_[i] = Quaternion::identity();
        if (!avatar_ || avatar_->boneNames[i].empty()) continue;
        if (Transform* t = FindDescendant(transform(), avatar_->boneNames[i])) {
            bones_[i] = Ref<Transform>(t);
            // Sampled at binding time, so the skeleton should be in its rest pose when SetAvatar
            // runs; the later offsets build on this rotation.
            restPose_[i] = t->localRotation();
            ++boundBones_;
        }
    }
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
    const auto i = static_cast<size_t>(bone);
    return i < bones_.size() ? bones_[i].get() : nullptr;
}

void Animator::PoseBones() {
    if (!avatar_) return;
    // A body model swapped under the animator: find the bones of the new one.
    int live = 0;
    // Compared with the number found at the last binding, not with the avatar's full list. If 15
    // were bound and none are left, all are searched again; if that finds 14, there is no new
    // search until one of those goes.
    for (const auto& b : bones_) live += b ? 1 : 0;
    if (live < boundBones_) BindBones();
    if (layers_.empty() || !layers_[0].state) return;

    const LayerState& ls = layers_[0];
    auto offsets = [&](const Controller::State& s, double time) {
        const Controller::Motion& m = MotionOf(s);
        float phase = NormalizedTime(time, m.length);
        // At 2.3 a looping motion is at phase 0.3, while a one-shot holds its end at 1.
        phase = m.loop ? phase - std::floor(phase) : std::min(phase, 1.0f);
        // The sign is dropped and the size capped: -0.6 gives a stride of 0.6, and 3 gives 1.
        const float stride =
            s.poseParameter.empty() ? 1.0f : Mathf::Clamp01(std::abs(GetFloat(s.poseParameter)));
        return std::pair{m.pose, ProceduralPose::Evaluate(m.pose, phase, stride)};
    };
    auto [pose, current] = offsets(*ls.state, ls.time);
    if (pose == Controller::Pose::None) return;  // the bones belong to someone else (a ragdoll)
    if (ls.previous && ls.fadeLength > 0.0f) {
        auto [prevPose, previous] = offsets(*ls.previous, ls.previousTime);
        // Share of the incoming pose: with 0.1 s left of a 0.4 s fade it is 0.75. A source without
        // a pose has nothing to blend from, so the incoming one applies in full.
        const float w = 1.0f - ls.fade / ls.fadeLength;
        if (prevPose != Controller::Pose::None) {
            for (size_t i = 0; i < current.size(); ++i)
                current[i] = Quaternion::Slerp(previous[i], current[i], w);
        }
    }
    for (size_t i = 0; i < bones_.size(); ++i) {
        // Set from the rest pose and not from the current rotation, so neither offsets nor last
        // frame's IK bends pile up.
        if (Transform* t = bones_[i].get()) t->SetLocalRotation(restPose_[i] * current[i]);
    }
}

// ---- Inverse kinematics

void Animator::BeginIKPass() {
    // Positions and rotations are kept; a goal without a fresh weight simply has no effect.
    for (Goal& g : goals_) g.positionWeight = g.rotationWeight = 0.0f;
    lookAt_.weight = 0.0f;
}

void Animator::SetIKPosition(AvatarIKGoal goal, Vector3 position) { goals_[Index(goal)].position = position; }
void Animator::SetIKRotation(AvatarIKGoal goal, Quaternion rotation) {
    goals_[Index(goal)].rotation = rotation.normalized();
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    if (Finite(weight)) goals_[Index(goal)].positionWeight = Mathf::Clamp01(weight);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    if (Finite(weight)) goals_[Index(goal)].rotationWeight = Mathf::Clamp01(weight);
}

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                               float clampWeight) {
    // A number that is not finite counts as 0 here, whereas the goal weight setters ignore it and
    // keep the old value.
    lookAt_.weight = Mathf::Clamp01(Finite(weight) ? weight : 0.0f);
    lookAt_.body = Mathf::Clamp01(Finite(bodyWeight) ? bodyWeight : 0.0f);
    lookAt_.head = Mathf::Clamp01(Finite(headWeight) ? headWeight : 0.0f);
    lookAt_.eyes = Mathf::Clamp01(Finite(eyesWeight) ? eyesWeight : 0.0f);
    lookAt_.clamp = Mathf::Clamp01(Finite(clampWeight) ? clampWeight : 0.0f);
}

namespace {

// Turns `bone` so its forward points more towards `target`, by `weight`, at most maxAngle degrees.
void TurnTowards(Transform& bone, Vector3 target, float weight, float maxAngle) {
    const Vector3 to = target - bone.position();
    // A target within 0.0001 units of the bone gives no usable direction.
    if (to.sqrMagnitude() < 1e-8f || weight <= 0.0f) return;
    const Quaternion full = Quaternion::FromToRotation(bone.forward(), to);
    Quaternion turn = Quaternion::Slerp(Quaternion::identity(), full, weight);
    // The limit applies after the weight: a target 80 degrees off at weight 0.5 asks for 40, and a
    // limit of 30 cuts that to 30. The angle counts from the posed direction of the bone.
    turn = Quaternion::RotateTowards(Quaternion::identity(), turn, maxAngle);
    bone.SetRotation(turn * bone.rotation());
}

}  // namespace

void Animator::SolveIK() {
    struct Limb {
        AvatarIKGoal goal;
        HumanBodyBones upper, middle, end;
        Vector3 bend;  // local direction the joint bends to (knees forward, elbows back)
    };
    static constexpr Limb kLimbs[] = {
        {AvatarIKGoal::LeftFoot,
         HumanBodyBones::LeftUpperLeg,
         HumanBodyBones::LeftLowerLeg,
         HumanBodyBones::LeftFoot,
         {0, 0, 1}},
        {AvatarIKGoal::RightFoot,
         HumanBodyBones::RightUpperLeg,
         HumanBodyBones::RightLowerLeg,
         HumanBodyBones::RightFoot,
         {0, 0, 1}},
        {AvatarIKGoal::LeftHand,
         HumanBodyBones::LeftUpperArm,
         HumanBodyBones::LeftLowerArm,
         HumanBodyBones::LeftHand,
         {0, 0, -1}},
        {AvatarIKGoal::RightHand,
         HumanBodyBones::RightUpperArm,
         HumanBodyBones::RightLowerArm,
         HumanBodyBones::RightHand,
         {0, 0, -1}},
    };
    // Look first: turning the chest moves the shoulders the hands hang from.
    if (lookAt_.weight > 0.0f) {
        // Clamp 0.5 allows the head 90 degrees and the chest 45; clamp 1 allows no turn.
        const float maxAngle = 180.0f * (1.0f - lookAt_.clamp);
        if (Transform* chest = GetBoneTransform(HumanBodyBones::Chest)) {
            TurnTowards(*chest, lookAt_.position, lookAt_.weight * lookAt_.body, maxAngle * 0.5f);
        }
        // Runs after the chest, so a head that hangs from it has only the remaining angle to
        // cover.
        if (Transform* head = GetBoneTransform(HumanBodyBones::Head)) {
            TurnTowards(*head, lookAt_.position, lookAt_.weight * lookAt_.head, maxAngle);
        }
    }
    for (const Limb& limb : kLimbs) {
        const Goal& g = goals_[Index(limb.goal)];
        Transform* upper = GetBoneTransform(limb.upper);
        Transform* middle = GetBoneTransform(limb.middle);
        Transform* end = GetBoneTransform(limb.end);
        // A limb needs all three bones, even for a goal that only turns its end.
        if (!upper || !middle || !end) continue;
        if (g.positionWeight > 0.0f) {
            LimbIK::Solve(*upper, *middle, *end, g.position, g.positionWeight,
                          transform().TransformDirection(limb.bend));
        }
        // Last, because bending the limb carries the end bone along; the world rotation set here
        // then holds.
        if (g.rotationWeight > 0.0f)
            end->SetRotation(Quaternion::Slerp(end->rotation(), g.rotation, g.rotationWeight));
    }
}

}  // namespace engine
