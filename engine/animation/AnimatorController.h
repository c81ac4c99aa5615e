#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Vector3.h"

namespace engine {

// What an animator plays, as data: parameters, and per layer named states with their clips and
// the transitions between them. Built in code or read from JSON (see FromJson).
struct AnimatorController {
    enum class ParameterType { Float, Int, Bool, Trigger };
    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Float;
        float defaultValue = 0.0f;  // bools and triggers: non-zero is on
    };

    // Procedural poses the animator can put a skeleton in.
    enum class Pose { None, Idle, Walk, Seated };

    // One clip. With root motion, the object moves at rootVelocity (local, per second) and turns at
    // rootTurnSpeed (degrees per second about up), each scaled by its parameter when one is named.
    struct Motion {
        float threshold = 0.0f;  // value of the state's blendParameter that selects this motion
        float length = 1.0f;     // seconds
        bool loop = false;
        Pose pose = Pose::Idle;
        Vector3 rootVelocity{};
        float rootTurnSpeed = 0.0f;
    };

    struct Condition {
        enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
        std::string parameter;
        Mode mode = Mode::If;
        float threshold = 0.0f;
    };

    struct Transition {
        std::string to;
        std::vector<Condition> conditions;  // all must hold
        bool hasExitTime = false;
        float exitTime = 1.0f;  // normalized time of the source state
        float duration = 0.0f;  // seconds of cross-fade of the pose
    };

    struct State {
        std::string name;
        Motion motion;               // the clip when `motions` is empty
        std::string blendParameter;  // chooses among `motions` by the nearest threshold
        std::vector<Motion> motions;
        float speed = 1.0f;
        std::string speedParameter;      // multiplies speed when named
        std::string poseParameter;       // drives the walk cycle's stride (0 still, 1 full run)
        std::string rootSpeedParameter;  // scales rootVelocity when named
        std::string rootTurnParameter;   // scales rootTurnSpeed when named
        std::vector<Transition> transitions;
    };

    struct Layer {
        std::string name = "Base Layer";
        std::string defaultState;  // the first state when empty
        std::vector<State> states;
        std::vector<Transition> anyStateTransitions;
        bool ikPass = true;  // whether OnAnimatorIK is called for this layer
    };

    std::string name;
    std::vector<Parameter> parameters;
    std::vector<Layer> layers;

    const State* FindState(int layer, const std::string& state) const;
    const Parameter* FindParameter(const std::string& parameter) const;

    // Reads a controller; on malformed data returns nothing and describes the problem (with the
    // path inside the document) in `error`.
    static std::optional<AnimatorController> FromJson(const nlohmann::json& doc,
                                                      std::string* error = nullptr);
    // Reads a JSON file; an unreadable file or broken JSON is reported in `error` with the file name.
    static std::optional<AnimatorController> FromFile(const std::string& path, std::string* error = nullptr);
    nlohmann::json ToJson() const;
};

}  // namespace engine
