#pragma once
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/animation/Avatar.h"
#include "engine/animation/HumanBodyBones.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

// Plays a controller on the object's skeleton. Each frame the AnimationSystem advances it, then
// calls OnAnimatorMove on the object's components (root motion), poses the avatar's bones, calls
// OnAnimatorIK(layer) and solves the limb and look-at goals set there.
class Animator : public Component {
public:
    float speed = 1.0f;
    bool applyRootMotion = false;

    // Replaces the controller: parameters go back to their defaults and every layer to its default
    // state at time 0.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    const std::shared_ptr<const Avatar>& avatar() const { return avatar_; }
    // Binds the bones by name below this object; the rest pose is what they hold now.
    void SetAvatar(std::shared_ptr<const Avatar> avatar);
    // The bone's transform, or nullptr when the avatar does not have it.
    Transform* GetBoneTransform(HumanBodyBones bone) const;

    // Parameters. Setting a name the controller does not declare creates it; reading an unknown one
    // gives 0 / false.
    void SetFloat(const std::string& name, float value);
    // Moves towards `value` with a smoothing time of dampTime seconds over deltaTime.
    void SetFloat(const std::string& name, float value, float dampTime, float deltaTime);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    // A bool that a transition using it turns off again.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);

    // Jumps to `state` on `layer` at `normalizedTime`. Returns false (and changes nothing) for a
    // state the layer does not have.
    bool Play(const std::string& state, int layer = 0, float normalizedTime = 0.0f);
    // Like Play, with the pose blended from the old state over `duration` seconds.
    bool CrossFade(const std::string& state, float duration, int layer = 0, float normalizedTime = 0.0f);
    // The state reported is the destination from the start of a transition; this tells whether
    // the pose is still blending from the source.
    bool IsInTransition(int layer) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    int layerCount() const { return static_cast<int>(layers_.size()); }

    // Root motion of the last advance, in world space. Reading either during OnAnimatorMove hands
    // the motion to the reader: the animator then does not move the object itself.
    Vector3 deltaPosition() const;
    Quaternion deltaRotation() const;
    // Velocity of the root over the last advance.
    Vector3 velocity() const { return velocity_; }

    // Inverse-kinematics goals in world space, valid for the frame in which they were set; weights
    // go back to 0 before each OnAnimatorIK.
    void SetIKPosition(AvatarIKGoal goal, Vector3 position);
    void SetIKRotation(AvatarIKGoal goal, Quaternion rotation);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    Vector3 GetIKPosition(AvatarIKGoal goal) const { return goals_[Index(goal)].position; }
    Quaternion GetIKRotation(AvatarIKGoal goal) const { return goals_[Index(goal)].rotation; }
    float GetIKPositionWeight(AvatarIKGoal goal) const { return goals_[Index(goal)].positionWeight; }
    float GetIKRotationWeight(AvatarIKGoal goal) const { return goals_[Index(goal)].rotationWeight; }
    void SetLookAtPosition(Vector3 position) { lookAt_.position = position; }
    // weight overall; body, head and eyes share it; clamp 0 lets the head turn fully, 1 not at all.
    void SetLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f,
                         float eyesWeight = 0.0f, float clampWeight = 0.5f);
    Vector3 lookAtPosition() const { return lookAt_.position; }
    float lookAtWeight() const { return lookAt_.weight; }

    // Steps of one frame, in the order the AnimationSystem calls them: Advance; OnAnimatorMove of
    // the object's components; ApplyRootMotionIfUnhandled; PoseBones; BeginIKPass; OnAnimatorIK of
    // the object's components per layer; SolveIK.
    void Advance(float dt);
    void BeginMovePass();
    void ApplyRootMotionIfUnhandled();
    void PoseBones();
    void BeginIKPass();
    void SolveIK();

    void Awake() override;
    void OnDestroy() override;

private:
    struct Param {
        AnimatorController::ParameterType type = AnimatorController::ParameterType::Float;
        float value = 0.0f;
        float dampVelocity = 0.0f;
    };
    struct LayerState {
        const AnimatorController::State* state = nullptr;
        double time = 0.0;  // seconds into the clip
        const AnimatorController::State* previous = nullptr;
        double previousTime = 0.0;
        float fade = 0.0f;  // seconds of cross-fade left
        float fadeLength = 0.0f;
    };
    struct Goal {
        Vector3 position{};
        Quaternion rotation{};
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
    };
    struct LookAt {
        Vector3 position{};
        float weight = 0.0f, body = 0.0f, head = 1.0f, eyes = 0.0f, clamp = 0.5f;
    };

    static size_t Index(AvatarIKGoal g) { return static_cast<size_t>(g); }
    Param& ParamFor(const std::string& name, AnimatorController::ParameterType type);
    const Param* FindParam(const std::string& name) const;
    const AnimatorController::Motion& MotionOf(const AnimatorController::State& s) const;
    float StateSpeed(const AnimatorController::State& s) const;
    bool ConditionsHold(const AnimatorController::Transition& t) const;
    void ConsumeTriggers(const AnimatorController::Transition& t);
    void TakeTransitions(size_t layer);
    void Enter(size_t layer, const AnimatorController::State* next, float normalizedTime, float fade);
    void AccumulateRootMotion(const AnimatorController::State& s, float stateDt);
    void BindBones();

    std::shared_ptr<const AnimatorController> controller_;
    std::shared_ptr<const Avatar> avatar_;
    std::unordered_map<std::string, Param> params_;
    std::vector<LayerState> layers_;
    std::array<Ref<Transform>, static_cast<size_t>(HumanBodyBones::Count)> bones_{};
    int boundBones_ = 0;
    std::array<Quaternion, static_cast<size_t>(HumanBodyBones::Count)> restPose_{};
    std::array<Goal, static_cast<size_t>(AvatarIKGoal::Count)> goals_{};
    LookAt lookAt_;
    Vector3 deltaPosition_{};
    Quaternion deltaRotation_{};
    Vector3 velocity_{};
    mutable bool rootMotionTaken_ = false;
    bool inMovePass_ = false;
    friend class AnimationSystem;
};

}  // namespace engine
