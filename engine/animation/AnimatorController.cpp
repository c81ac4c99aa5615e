/*
 * Turns an animator controller into JSON and back, and looks up its states and parameters by name.
 * FromFile parses the text and hands the document to FromJson, which builds parameters and layers
 * through the small readers below and then checks the names they refer to. Each reader is given
 * the path of the value it reads and throws at the first problem, which FromJson turns into an
 * empty result and a message. ToJson writes the same keys that the readers look for.
 */
#include "engine/animation/AnimatorController.h"

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

namespace engine {

using json = nlohmann::json;
using Controller = AnimatorController;

// A linear search whose first match wins. The pointer leads into the layer's own vector, so adding
// or removing states can leave it dangling.
const Controller::State* Controller::FindState(int layer, const std::string& state) const {
    // The sign is tested before the index is cast to size_t, where -1 would become a huge number.
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return nullptr;
    for (const State& s : layers[static_cast<size_t>(layer)].states) {
        if (s.name == state) return &s;
    }
    return nullptr;
}

const Controller::Parameter* Controller::FindParameter(const std::string& parameter) const {
    for (const Parameter& p : parameters) {
        if (p.name == parameter) return &p;
    }
    return nullptr;
}

namespace {

// A malformed document: the message names the path inside it.
struct ReadError {
    std::string message;
};

// Being noreturn, it can end a function that has a return value, as in ParameterTypeFrom, without
// a dummy return after it.
[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    throw ReadError{path + ": " + what};
}

// Returns null only when the key is absent. A key that is present with a JSON null gives a valid
// pointer, so the typed readers below reject it instead of using their fallback. The pointer leads
// into obj and lives no longer than it.
const json* Member(const json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

std::string String(const json& obj, const char* key, const std::string& path, std::string fallback = {}) {
    const json* v = Member(obj, key);
    if (!v) return fallback;
    if (!v->is_string()) Fail(path + "/" + key, "expected a text");
    return v->get<std::string>();
}

float Number(const json& obj, const char* key, const std::string& path, float fallback) {
    const json* v = Member(obj, key);
    if (!v) return fallback;
    if (!v->is_number()) Fail(path + "/" + key, "expected a number");
    const float f = v->get<float>();
    // A number can be finite in the document and still too large for a float: 1e300 fits a double
    // but not a float, so the check comes after the conversion.
    if (!std::isfinite(f)) Fail(path + "/" + key, "expected a finite number");
    return f;
}

bool Bool(const json& obj, const char* key, const std::string& path, bool fallback) {
    const json* v = Member(obj, key);
    if (!v) return fallback;
    if (!v->is_boolean()) Fail(path + "/" + key, "expected true or false");
    return v->get<bool>();
}

const json& Array(const json& obj, const char* key, const std::string& path) {
    // The function returns a reference, so a missing list needs an object that outlives the call.
    // Callers can then loop over the result without a null test.
    static const json empty = json::array();
    const json* v = Member(obj, key);
    if (!v) return empty;
    if (!v->is_array()) Fail(path + "/" + key, "expected a list");
    return *v;
}

Vector3 Vec3(const json& obj, const char* key, const std::string& path) {
    const json* v = Member(obj, key);
    if (!v) return {};
    // The order matters: the elements are indexed only once the value is known to be a list of
    // exactly three, since indexing a const list past its end is undefined.
    if (!v->is_array() || v->size() != 3 || !(*v)[0].is_number() || !(*v)[1].is_number() ||
        !(*v)[2].is_number()) {
        Fail(path + "/" + key, "expected three numbers");
    }
    return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
}

// Looking up a key in a JSON value that is not an object simply finds nothing, so without this
// check a number or a list would be read as an object with every field left at its default.
void RequireObject(const json& v, const std::string& path) {
    if (!v.is_object()) Fail(path, "expected an object");
}

Controller::ParameterType ParameterTypeFrom(const std::string& s, const std::string& path) {
    if (s == "float") return Controller::ParameterType::Float;
    if (s == "int") return Controller::ParameterType::Int;
    if (s == "bool") return Controller::ParameterType::Bool;
    if (s == "trigger") return Controller::ParameterType::Trigger;
    Fail(path, "unknown parameter type \"" + s + "\" (float, int, bool or trigger)");
}

const char* ParameterTypeName(Controller::ParameterType t) {
    switch (t) {
        case Controller::ParameterType::Float: return "float";
        case Controller::ParameterType::Int: return "int";
        case Controller::ParameterType::Bool: return "bool";
        case Controller::ParameterType::Trigger: return "trigger";
    }
    // Reached only by a value outside the enumerators. The switch has no default case, which lets
    // a compiler warn when a new type is added but not named here.
    return "float";
}

Controller::Pose PoseFrom(const std::string& s, const std::string& path) {
    if (s == "none") return Controller::Pose::None;
    if (s == "idle") return Controller::Pose::Idle;
    if (s == "walk") return Controller::Pose::Walk;
    if (s == "seated") return Controller::Pose::Seated;
    Fail(path, "unknown pose \"" + s + "\" (none, idle, walk or seated)");
}

const char* PoseName(Controller::Pose p) {
    switch (p) {
        case Controller::Pose::None: return "none";
        case Controller::Pose::Idle: return "idle";
        case Controller::Pose::Walk: return "walk";
        case Controller::Pose::Seated: return "seated";
    }
    return "idle";
}

// Indexed by the numeric value of Condition::Mode, in both directions, so the order must match the
// enumerators: "ifNot" is at 1 and so is Mode::IfNot. A new mode needs an entry here and a higher
// bound in the loop of ModeFrom.
constexpr const char* kModeNames[] = {"if", "ifNot", "greater", "less", "equals", "notEqual"};

Controller::Condition::Mode ModeFrom(const std::string& s, const std::string& path) {
    for (int i = 0; i < 6; ++i) {
        if (s == kModeNames[i]) return static_cast<Controller::Condition::Mode>(i);
    }
    Fail(path, "unknown condition mode \"" + s + "\"");
}

// The m passed in supplies the defaults, and only keys present in v replace them. ReadState passes
// a default Motion for the state itself, then the state's own motion for each entry of its list.
// With a state length of 2 and an entry that gives only a threshold, that entry also lasts 2
// seconds.
Controller::Motion ReadMotion(const json& v, const std::string& path, Controller::Motion m) {
    m.threshold = Number(v, "threshold", path, m.threshold);
    m.length = Number(v, "length", path, m.length);
    // Written as a negated comparison so that zero, negative values and NaN all fail.
    if (!(m.length > 0.0f)) Fail(path + "/length", "a clip must last more than 0 seconds");
    m.loop = Bool(v, "loop", path, m.loop);
    // The key is tested first because a missing one would reach PoseFrom as an empty string and be
    // refused as an unknown pose, when the inherited pose should stay.
    if (Member(v, "pose")) m.pose = PoseFrom(String(v, "pose", path), path + "/pose");
    if (Member(v, "rootVelocity")) m.rootVelocity = Vec3(v, "rootVelocity", path);
    m.rootTurnSpeed = Number(v, "rootTurnSpeed", path, m.rootTurnSpeed);
    return m;
}

Controller::Transition ReadTransition(const json& v, const std::string& path) {
    RequireObject(v, path);
    Controller::Transition t;
    t.to = String(v, "to", path);
    // String gives an empty text for a missing key, so this one test covers both a missing and an
    // empty target.
    if (t.to.empty()) Fail(path + "/to", "a transition needs a target state");
    t.hasExitTime = Bool(v, "hasExitTime", path, false);
    t.exitTime = Number(v, "exitTime", path, 1.0f);
    t.duration = Number(v, "duration", path, 0.0f);
    if (t.duration < 0.0f) Fail(path + "/duration", "must not be negative");
    const json& conds = Array(v, "conditions", path);
    for (size_t i = 0; i < conds.size(); ++i) {
        const std::string cp = path + "/conditions/" + std::to_string(i);
        RequireObject(conds[i], cp);
        Controller::Condition c;
        c.parameter = String(conds[i], "parameter", cp);
        c.mode = ModeFrom(String(conds[i], "mode", cp, "if"), cp + "/mode");
        c.threshold = Number(conds[i], "threshold", cp, 0.0f);
        t.conditions.push_back(std::move(c));
    }
    return t;
}

Controller::State ReadState(const json& v, const std::string& path) {
    RequireObject(v, path);
    Controller::State s;
    s.name = String(v, "name", path);
    if (s.name.empty()) Fail(path + "/name", "a state needs a name");
    // The motion's keys sit directly in the state object, beside its name and speed, so v itself
    // is passed. This must come before the loop over the motions, which starts each one from
    // s.motion.
    s.motion = ReadMotion(v, path, {});
    s.speed = Number(v, "speed", path, 1.0f);
    s.speedParameter = String(v, "speedParameter", path);
    s.poseParameter = String(v, "poseParameter", path);
    s.rootSpeedParameter = String(v, "rootSpeedParameter", path);
    s.rootTurnParameter = String(v, "rootTurnParameter", path);
    s.blendParameter = String(v, "blendParameter", path);
    const json& motions = Array(v, "motions", path);
    for (size_t i = 0; i < motions.size(); ++i) {
        const std::string mp = path + "/motions/" + std::to_string(i);
        RequireObject(motions[i], mp);
        s.motions.push_back(ReadMotion(motions[i], mp, s.motion));
    }
    const json& trans = Array(v, "transitions", path);
    for (size_t i = 0; i < trans.size(); ++i) {
        s.transitions.push_back(ReadTransition(trans[i], path + "/transitions/" + std::to_string(i)));
    }
    return s;
}

// Every name a layer refers to must exist, so a typo shows when the data is read, not as a state
// that silently never plays.
void CheckReferences(const Controller& c) {
    auto checkParam = [&](const std::string& name, const std::string& path) {
        // An empty name means that no parameter is used, which is valid for the optional fields of
        // a state.
        if (!name.empty() && !c.FindParameter(name)) Fail(path, "unknown parameter \"" + name + "\"");
    };
    auto checkTransition = [&](size_t li, const Controller::Transition& t, const std::string& path) {
        // The search is limited to layer li, so a transition cannot lead to a state of another
        // layer.
        if (!c.FindState(static_cast<int>(li), t.to)) Fail(path + "/to", "unknown state \"" + t.to + "\"");
        for (size_t k = 0; k < t.conditions.size(); ++k) {
            checkParam(t.conditions[k].parameter, path + "/conditions/" + std::to_string(k) + "/parameter");
        }
    };
    for (size_t li = 0; li < c.layers.size(); ++li) {
        const Controller::Layer& layer = c.layers[li];
        const std::string lp = "/layers/" + std::to_string(li);
        // An empty default state is allowed and stands for the first state of the layer.
        if (!layer.defaultState.empty() && !c.FindState(static_cast<int>(li), layer.defaultState)) {
            Fail(lp + "/defaultState", "unknown state \"" + layer.defaultState + "\"");
        }
        for (size_t si = 0; si < layer.states.size(); ++si) {
            const Controller::State& s = layer.states[si];
            const std::string sp = lp + "/states/" + std::to_string(si);
            // FindState stops at the first match, so a second state of the same name could never
            // be reached. Each state is compared with the earlier ones only, so the error points
            // at the repeat: if states 0 and 2 of layer 0 are both "Run", the path is
            // /layers/0/states/2/name.
            for (size_t sj = 0; sj < si; ++sj) {
                if (layer.states[sj].name == s.name)
                    Fail(sp + "/name", "state \"" + s.name + "\" appears twice");
            }
            checkParam(s.speedParameter, sp + "/speedParameter");
            checkParam(s.poseParameter, sp + "/poseParameter");
            checkParam(s.rootSpeedParameter, sp + "/rootSpeedParameter");
            checkParam(s.rootTurnParameter, sp + "/rootTurnParameter");
            checkParam(s.blendParameter, sp + "/blendParameter");
            for (size_t ti = 0; ti < s.transitions.size(); ++ti) {
                checkTransition(li, s.transitions[ti], sp + "/transitions/" + std::to_string(ti));
            }
        }
        for (size_t ti = 0; ti < layer.anyStateTransitions.size(); ++ti) {
            checkTransition(li, layer.anyStateTransitions[ti],
                            lp + "/anyStateTransitions/" + std::to_string(ti));
        }
    }
}

// The nested braces become a JSON object because each entry is a pair that starts with a string;
// the three numbers of rootVelocity do not fit that form and become a list, as Vec3 expects.
json MotionJson(const Controller::Motion& m) {
    return {{"threshold", m.threshold},
            {"length", m.length},
            {"loop", m.loop},
            {"pose", PoseName(m.pose)},
            {"rootVelocity", {m.rootVelocity.x, m.rootVelocity.y, m.rootVelocity.z}},
            {"rootTurnSpeed", m.rootTurnSpeed}};
}

json TransitionJson(const Controller::Transition& t) {
    json conds = json::array();
    for (const auto& c : t.conditions) {
        conds.push_back({{"parameter", c.parameter},
                         {"mode", kModeNames[static_cast<int>(c.mode)]},
                         {"threshold", c.threshold}});
    }
    return {{"to", t.to},
            {"conditions", conds},
            {"hasExitTime", t.hasExitTime},
            {"exitTime", t.exitTime},
            {"duration", t.duration}};
}

}  // namespace

// On success error is left untouched, so callers must judge by the returned optional and not by
// the text.
std::optional<Controller> Controller::FromJson(const json& doc, std::string* error) {
    try {
        RequireObject(doc, "");
        Controller c;
        c.name = String(doc, "name", "");
        const json& params = Array(doc, "parameters", "");
        for (size_t i = 0; i < params.size(); ++i) {
            const std::string pp = "/parameters/" + std::to_string(i);
            RequireObject(params[i], pp);
            Parameter p;
            p.name = String(params[i], "name", pp);
            if (p.name.empty()) Fail(pp + "/name", "a parameter needs a name");
            p.type = ParameterTypeFrom(String(params[i], "type", pp, "float"), pp + "/type");
            // A default may be written as a boolean or as a number: true is stored as 1 and false
            // as 0. Other values, and a missing key, go to Number, which refuses a text and gives
            // 0 when there is nothing.
            if (const json* d = Member(params[i], "default"); d && d->is_boolean()) {
                p.defaultValue = d->get<bool>() ? 1.0f : 0.0f;
            } else {
                p.defaultValue = Number(params[i], "default", pp, 0.0f);
            }
            c.parameters.push_back(std::move(p));
        }
        const json& layers = Array(doc, "layers", "");
        for (size_t li = 0; li < layers.size(); ++li) {
            const std::string lp = "/layers/" + std::to_string(li);
            RequireObject(layers[li], lp);
            Layer layer;
            layer.name = String(layers[li], "name", lp, layer.name);
            layer.defaultState = String(layers[li], "defaultState", lp);
            layer.ikPass = Bool(layers[li], "ikPass", lp, true);
            const json& states = Array(layers[li], "states", lp);
            for (size_t si = 0; si < states.size(); ++si) {
                layer.states.push_back(ReadState(states[si], lp + "/states/" + std::to_string(si)));
            }
            const json& any = Array(layers[li], "anyStateTransitions", lp);
            for (size_t ti = 0; ti < any.size(); ++ti) {
                layer.anyStateTransitions.push_back(
                    ReadTransition(any[ti], lp + "/anyStateTransitions/" + std::to_string(ti)));
            }
            c.layers.push_back(std::move(layer));
        }
        // Needs the complete controller, since it looks names up through FindState and
        // FindParameter on c.
        CheckReferences(c);
        return c;
    } catch (const ReadError& e) {
        if (error) *error = e.message;
    } catch (const json::exception& e) {
        if (error) *error = e.what();
    }
    return std::nullopt;
}

std::optional<Controller> Controller::FromFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": cannot be read";
        return std::nullopt;
    }
    // With exceptions turned off, a syntax error yields a discarded value, which the next test
    // detects, and parse does not throw for it.
    const json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
        if (error) *error = path + ": not valid JSON";
        return std::nullopt;
    }
    // The message goes into a local first so that the file name can be put before it, whether or
    // not the caller asked for an error.
    std::string why;
    auto c = FromJson(doc, &why);
    if (!c && error) *error = path + ": " + why;
    return c;
}

json Controller::ToJson() const {
    json params = json::array();
    for (const Parameter& p : parameters) {
        // The default is written as a number for every type, so one read as true comes back as 1,
        // which FromJson accepts as well.
        params.push_back(
            {{"name", p.name}, {"type", ParameterTypeName(p.type)}, {"default", p.defaultValue}});
    }
    json layersJson = json::array();
    for (const Layer& layer : layers) {
        json states = json::array();
        for (const State& s : layer.states) {
            json sj = MotionJson(s.motion);
            // The threshold selects among the entries of a motion list, and the state's own motion
            // is not one of them. The entries keep theirs, since each is written in full and needs
            // nothing from the state when read again.
            sj.erase("threshold");
            sj["name"] = s.name;
            sj["speed"] = s.speed;
            sj["speedParameter"] = s.speedParameter;
            sj["poseParameter"] = s.poseParameter;
            sj["rootSpeedParameter"] = s.rootSpeedParameter;
            sj["rootTurnParameter"] = s.rootTurnParameter;
            sj["blendParameter"] = s.blendParameter;
            sj["motions"] = json::array();
            for (const Motion& m : s.motions) sj["motions"].push_back(MotionJson(m));
            sj["transitions"] = json::array();
            for (const Transition& t : s.transitions) sj["transitions"].push_back(TransitionJson(t));
            states.push_back(std::move(sj));
        }
        json any = json::array();
        for (const Transition& t : layer.anyStateTransitions) any.push_back(TransitionJson(t));
        layersJson.push_back({{"name", layer.name},
                              {"defaultState", layer.defaultState},
                              {"ikPass", layer.ikPass},
                              {"states", states},
                              {"anyStateTransitions", any}});
    }
    return {{"name", name}, {"parameters", params}, {"layers", layersJson}};
}

}  // namespace engine
