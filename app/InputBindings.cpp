/*
 * Turns keys, mouse buttons and controller input into the named axes, keys and HUD clicks the game
 * reads, through a list of bindings the player can edit as JSON. LoadOrCreate reads that list with
 * FromJson, or writes the one from Defaults when the file is missing. Map is a pure function of
 * the frame's device state and the sources held the frame before. Apply then passes on the
 * differences between two of its results, so the caller has to keep the last one. Defaults also
 * sets which targets a file may name and supplies the lines that replace faulty ones. HelpLines
 * turns the same list into text for the player.
 */
#include "app/InputBindings.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include <SDL.h>

#include "app/InputNames.h"
#include "engine/input/Input.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/StoragePaths.h"

namespace quirandel::app {

namespace {

// Searching backwards from position 0 can match at the very start or not at all, so this is a
// prefix test.
bool IsAnalog(const std::string& source) { return source.rfind("padaxis:", 0) == 0; }

// Fills Binding by position, so the order here must follow its declaration: source, axis, value,
// deadZone, key, click.
Binding Axis(std::string source, std::string_view axis, float value, float deadZone = 0) {
    return Binding{std::move(source), std::string(axis), value, deadZone, {}, {}};
}
Binding Key(std::string source, std::string_view key) {
    return Binding{std::move(source), {}, 1, 0, std::string(key), {}};
}
Binding Click(std::string source, std::string button) {
    return Binding{std::move(source), {}, 1, 0, {}, std::move(button)};
}

// The HUD's buttons and switches the default mapping presses, by their objects' names.
const std::map<std::string, std::string>& ClickLabels() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const std::map<std::string, std::string> labels = {
        {"btnGrau", "grau (empinar)"},
        {"btnRetrovisor", "retrovisor"},
        {"btnSubirDescer", "subir / descer da moto"},
        {"toggleChave", "chave (ligar / desligar o motor)"},
        {"toggleFarol", "farol"},
        {"toggleSetaEsquerda", "seta esquerda"},
        {"toggleAlerta", "alerta"},
        {"toggleSetaDireita", "seta direita"},
        {"btnSubir", "subir na moto (ao lado do guidão)"},
        {"btnCamera", "trocar a câmera"},
        {"toggleSelfie", "selfie (ligar / desligar)"},
    };
    return labels;
}

// The HUD buttons and switches a key or a controller button clicks, by the clicked object's name.
struct ButtonKeys {
    // The names stand without their kind. AddButtonClicks puts "key:" or "pad:" in front.
    const char* button;
    const char* key;
    const char* pad;
};
// Two rows may share a source: F and the pad's a click both btnSubirDescer and btnSubir, so one
// press yields two clicks in Map.
constexpr ButtonKeys kButtonKeys[] = {
    {"btnSubirDescer", "F", "a"},
    {"btnGrau", "G", "x"},
    {"btnRetrovisor", "M", "rightstick"},
    {"toggleChave", "1", "guide"},
    {"toggleFarol", "2", "dpup"},
    {"toggleSetaEsquerda", "3", "dpleft"},
    {"toggleAlerta", "4", "dpdown"},
    {"toggleSetaDireita", "5", "dpright"},
    {"btnSubir", "F", "a"},
};

// The member pointer picks the column of the table to read. With kind "key:" and &ButtonKeys::key,
// the btnGrau row becomes a click bound to "key:G".
void AddButtonClicks(std::vector<Binding>& b, const std::string& kind, const char* ButtonKeys::*source) {
    for (const ButtonKeys& k : kButtonKeys) b.push_back(Click(kind + (k.*source), k.button));
}

// Steering goes to both steering axes, so whichever control set the settings choose steers.
void AddSteering(std::vector<Binding>& b, const std::string& source, float value, float deadZone = 0) {
    // One source becomes two lines with the same value. HelpLines skips the tilt line so the help
    // does not name steering twice.
    b.push_back(Axis(source, InputNames::kSteerArrows, value, deadZone));
    b.push_back(Axis(source, InputNames::kSteerTilt, value, deadZone));
}

// What a binding does, in the player's language, for the help overlay.
std::string Describe(const Binding& b) {
    // A stick drives its axis both ways, a key one way.
    const bool bothWays = IsAnalog(b.source) && b.source.find("trigger") == std::string::npos;
    // For a one-way source the sign of the value picks the word, and 0 counts as plus: key J with
    // -1 on the side lean reads "inclinar à esquerda".
    auto dir = [&](const char* plus, const char* minus) {
        if (bothWays) return std::string(plus) + " / " + minus;
        return std::string(b.value >= 0 ? plus : minus);
    };
    // The first test that matches wins, so a line with several targets gets a single description.
    if (b.axis == names::kWalkForward) return dir("andar para a frente", "andar para trás");
    if (b.axis == names::kWalkSideways) return dir("andar à direita", "andar à esquerda");
    if (b.key == names::kJumpKey) return "pular (a pé)";
    if (b.key == names::kRunKey) return "correr (a pé, segurando)";
    if (b.axis == InputNames::kThrottle) return "acelerar";
    if (b.axis == InputNames::kFrontBrake) return "freio dianteiro";
    if (b.axis == InputNames::kRearBrake) return "freio traseiro (ré com a moto parada)";
    if (b.axis == InputNames::kClutch) return "embreagem";
    if (b.axis == InputNames::kSteerArrows) return dir("virar à direita", "virar à esquerda");
    if (b.axis == InputNames::kLeanForward) return dir("inclinar para a frente", "inclinar para trás");
    if (b.axis == InputNames::kLeanSide) return dir("inclinar à direita", "inclinar à esquerda");
    if (b.axis == names::kCameraAxis) return dir("girar a câmera à direita", "girar a câmera à esquerda");
    if (b.key == InputNames::kRestartKey) return "religar o motor";
    if (b.key == InputNames::kFullRestartKey) return "levantar a moto caída";
    // This text equals the label of btnSubirDescer, so HelpLines merges the key and the click into
    // one entry.
    if (b.key == names::kActionKey) return "subir / descer da moto";
    if (b.key == names::kHelpKey) return "mostrar / esconder esta ajuda";
    if (!b.click.empty()) {
        auto it = ClickLabels().find(b.click);
        return it != ClickLabels().end() ? it->second : "apertar " + b.click;
    }
    // An empty text means there is nothing to tell the player, and HelpLines drops the line.
    return {};
}

std::string SourceLabel(const std::string& source) {
    // Splits at the first colon, so a key whose own name is a colon survives. Without a colon,
    // npos + 1 wraps to 0 and both parts hold the whole text.
    auto colon = source.find(':');
    std::string kind = source.substr(0, colon), name = source.substr(colon + 1);
    if (kind == "key") return name;
    if (kind == "mouse") return "mouse " + name;
    // The names printed on most controllers.
    static const std::map<std::string, std::string> pad = {{"a", "A"},
                                                           {"b", "B"},
                                                           {"x", "X"},
                                                           {"y", "Y"},
                                                           {"back", "Back"},
                                                           {"start", "Start"},
                                                           {"guide", "Guide"},
                                                           {"leftshoulder", "LB"},
                                                           {"rightshoulder", "RB"},
                                                           {"leftstick", "L3"},
                                                           {"rightstick", "R3"},
                                                           {"lefttrigger", "LT"},
                                                           {"righttrigger", "RT"},
                                                           {"leftx", "analógico esquerdo"},
                                                           {"lefty", "analógico esquerdo"},
                                                           {"rightx", "analógico direito"},
                                                           {"righty", "analógico direito"},
                                                           {"dpup", "direcional para cima"},
                                                           {"dpdown", "direcional para baixo"},
                                                           {"dpleft", "direcional à esquerda"},
                                                           {"dpright", "direcional à direita"}};
    // Both axes of a stick share a label, which lets HelpLines show the stick once. A name missing
    // from the table is shown as it is.
    auto it = pad.find(name);
    return "controle " + (it == pad.end() ? name : it->second);
}

}  // namespace

// The order of these lines is the order of the help overlay. FromJson accepts just the targets
// named here plus the two mouse axes, so dropping the last line of a target also makes player
// files that use it lose those lines.
InputBindings InputBindings::Defaults() {
    using namespace names;
    InputBindings m;
    auto& b = m.bindings;
    b.push_back(Axis("key:W", InputNames::kThrottle, 1));
    b.push_back(Axis("key:Up", InputNames::kThrottle, 1));
    // The front brake works on the negative side of its axis. The left trigger below carries -1
    // too, so a full pull of 1 gives the same -1 as the key.
    b.push_back(Axis("key:S", InputNames::kFrontBrake, -1));
    b.push_back(Axis("key:Down", InputNames::kFrontBrake, -1));
    b.push_back(Axis("key:Space", InputNames::kRearBrake, 1));
    b.push_back(Axis("key:Left Shift", InputNames::kClutch, 1));
    AddSteering(b, "key:A", -1);
    AddSteering(b, "key:Left", -1);
    AddSteering(b, "key:D", 1);
    AddSteering(b, "key:Right", 1);
    b.push_back(Axis("key:I", InputNames::kLeanForward, 1));
    b.push_back(Axis("key:K", InputNames::kLeanForward, -1));
    b.push_back(Axis("key:J", InputNames::kLeanSide, -1));
    b.push_back(Axis("key:L", InputNames::kLeanSide, 1));
    b.push_back(Axis("key:Q", kCameraAxis, -1));
    b.push_back(Axis("key:E", kCameraAxis, 1));
    b.push_back(Key("key:R", InputNames::kRestartKey));
    b.push_back(Key("key:Right Shift", InputNames::kFullRestartKey));
    // F sets this key while held and also clicks HUD buttons through the table added next.
    b.push_back(Key("key:F", kActionKey));
    AddButtonClicks(b, "key:", &ButtonKeys::key);
    b.push_back(Key("key:F1", kHelpKey));
    // On foot: the same keys walk; Space jumps and Left Shift runs.
    b.push_back(Axis("key:W", kWalkForward, 1));
    b.push_back(Axis("key:Up", kWalkForward, 1));
    b.push_back(Axis("key:S", kWalkForward, -1));
    b.push_back(Axis("key:Down", kWalkForward, -1));
    b.push_back(Axis("key:A", kWalkSideways, -1));
    b.push_back(Axis("key:Left", kWalkSideways, -1));
    b.push_back(Axis("key:D", kWalkSideways, 1));
    b.push_back(Axis("key:Right", kWalkSideways, 1));
    // Space already drives the rear brake and Left Shift the clutch. Map fills both targets on a
    // press, and nothing here chooses between riding and walking.
    b.push_back(Key("key:Space", kJumpKey));
    b.push_back(Key("key:Left Shift", kRunKey));
    b.push_back(Click("key:C", "btnCamera"));
    b.push_back(Click("key:V", "toggleSelfie"));

    // A game controller: triggers for throttle and front brake, sticks for steering and leaning.
    b.push_back(Axis("padaxis:righttrigger", InputNames::kThrottle, 1, 0.05f));
    b.push_back(Axis("padaxis:lefttrigger", InputNames::kFrontBrake, -1, 0.05f));
    AddSteering(b, "padaxis:leftx", 1, 0.15f);
    b.push_back(Axis("padaxis:righty", InputNames::kLeanForward, -1, 0.2f));
    b.push_back(Axis("padaxis:rightx", InputNames::kLeanSide, 1, 0.2f));
    b.push_back(Axis("pad:b", InputNames::kRearBrake, 1));
    b.push_back(Axis("pad:leftshoulder", InputNames::kClutch, 1));
    b.push_back(Axis("pad:rightshoulder", InputNames::kClutch, 1));
    b.push_back(Key("pad:y", InputNames::kRestartKey));
    b.push_back(Key("pad:back", InputNames::kFullRestartKey));
    b.push_back(Key("pad:a", kActionKey));
    AddButtonClicks(b, "pad:", &ButtonKeys::pad);
    b.push_back(Key("pad:start", kHelpKey));
    b.push_back(Axis("padaxis:leftx", kWalkSideways, 1, 0.15f));
    b.push_back(Axis("padaxis:lefty", kWalkForward, -1, 0.15f));
    b.push_back(Key("pad:b", kJumpKey));
    b.push_back(Key("pad:leftstick", kRunKey));
    return m;
}

// Bound axes and keys get an entry even when idle, at 0 or false. Apply needs those entries to
// notice that a source was let go.
MappedInput InputBindings::Map(const RawInput& raw, const std::set<std::string>& previousHeld) const {
    MappedInput out;
    for (const Binding& b : bindings) {
        float amount = 0;
        bool held = false;
        if (IsAnalog(b.source)) {
            auto it = raw.analog.find(b.source);
            float reading = it == raw.analog.end() ? 0.0f : it->second;
            // Readings past the dead zone are not rescaled. With 0.15, a reading of 0.14 becomes
            // 0, while 0.16 passes on as 0.16.
            if (std::fabs(reading) < b.deadZone) reading = 0;
            amount = reading * b.value;
            // Taken from the reading and not from the scaled amount, so a stick can also hold a
            // key down, whatever the line's value is.
            held = reading != 0;
        } else {
            held = raw.held.count(b.source) > 0;
            amount = held ? b.value : 0.0f;
        }
        // Sources of one axis add up: A and D held together give -1 + 1 = 0.
        if (!b.axis.empty()) out.axes[b.axis] += amount;
        // A key stays down while at least one of its sources is held, so letting go of one of two
        // does not release it.
        if (!b.key.empty()) out.keys[b.key] = out.keys[b.key] || held;
        // A source that was already held last frame does not click again, so holding a button
        // gives one click.
        if (!b.click.empty() && held && !previousHeld.count(b.source)) out.clicks.push_back(b.click);
    }
    // Clamping waits for the full sum so that the order of the lines does not matter. W, Up and S
    // on the walking axis sum to 1 + 1 - 1 = 1, but clamping after each step would give 0.
    for (auto& [name, value] : out.axes) value = std::clamp(value, -1.0f, 1.0f);
    return out;
}

// With an empty `previous`, as on a first frame, every mapped name is written. Clicks are not
// handled here and stay with the caller.
void InputBindings::Apply(const MappedInput& mapped, const MappedInput& previous, engine::Input& input) {
    for (const auto& [name, value] : mapped.axes) {
        auto it = previous.axes.find(name);
        // Exact comparison is enough, because the same readings and bindings give the same number
        // again.
        if (it == previous.axes.end() || it->second != value) input.SetAxis(name, value);
    }
    for (const auto& [name, held] : mapped.keys) {
        auto it = previous.keys.find(name);
        if (it == previous.keys.end() || it->second != held) input.SetKey(name, held);
    }
}

// Fields that hold Binding's default are left out, and ReadBinding leaves absent fields at that
// default, so the text reads back to the same mapping. The ordered type keeps the fields in the
// order written here.
std::string InputBindings::ToJson() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Binding& b : bindings) {
        nlohmann::ordered_json j;
        j["source"] = b.source;
        if (!b.axis.empty()) j["axis"] = b.axis;
        // The 1 must match the default of Binding::value. Otherwise a file without this field
        // would change meaning when read back.
        if (b.value != 1) j["value"] = b.value;
        if (b.deadZone != 0) j["deadZone"] = b.deadZone;
        if (!b.key.empty()) j["key"] = b.key;
        if (!b.click.empty()) j["click"] = b.click;
        list.push_back(std::move(j));
    }
    nlohmann::ordered_json root;
    // JSON has no comment syntax, so the hint is an ordinary member. FromJson looks at "bindings"
    // alone and ignores it.
    root["comment"] =
        "Sources: key:<SDL key name>, mouse:left|right|middle, pad:<button>, padaxis:<axis>. "
        "Each line drives an axis (value while held, or scale of an analog reading), a key, or "
        "clicks the HUD button of that object name.";
    root["bindings"] = std::move(list);
    return root.dump(2) + "\n";
}

namespace {

// A source the devices can report: an SDL key name, a mouse button, a controller button or axis.
std::string SourceProblem(const std::string& source) {
    // An empty result means the source is usable, and other text is the reason for the player.
    // Names are checked with SDL's own lookups, so "key:Space" passes while "key:" with nothing
    // after it does not.
    const size_t colon = source.find(':');
    if (colon == std::string::npos)
        return "source \"" + source + "\" has no kind (key:, mouse:, pad:, padaxis:)";
    const std::string kind = source.substr(0, colon);
    const std::string name = source.substr(colon + 1);
    bool known = false;
    if (kind == "key") known = !name.empty() && SDL_GetKeyFromName(name.c_str()) != SDLK_UNKNOWN;
    else if (kind == "mouse") known = name == "left" || name == "middle" || name == "right";
    else if (kind == "pad")
        known = SDL_GameControllerGetButtonFromString(name.c_str()) != SDL_CONTROLLER_BUTTON_INVALID;
    else if (kind == "padaxis")
        known = SDL_GameControllerGetAxisFromString(name.c_str()) != SDL_CONTROLLER_AXIS_INVALID;
    else return "source \"" + source + "\" has an unknown kind (key:, mouse:, pad:, padaxis:)";
    return known ? "" : "source \"" + source + "\" names no " + kind + " the devices report";
}

// What the game reads: every axis, key and button the default mapping drives.
struct Targets {
    // No default line drives the mouse axes, so they are added by hand to let a file bind them.
    // These initializers run before the constructor body adds the rest.
    std::set<std::string> axes{std::string(names::kMouseXAxis), std::string(names::kMouseYAxis)};
    std::set<std::string> keys;
    std::set<std::string> clicks;
    explicit Targets(const InputBindings& defaults) {
        for (const Binding& b : defaults.bindings) {
            if (!b.axis.empty()) axes.insert(b.axis);
            if (!b.key.empty()) keys.insert(b.key);
            if (!b.click.empty()) clicks.insert(b.click);
        }
    }
    // Returns the first unknown target. Empty ones are skipped here, and ReadBinding refuses a
    // line in which all three are empty.
    std::string Problem(const Binding& b) const {
        if (!b.axis.empty() && !axes.count(b.axis)) return "no axis is named \"" + b.axis + "\"";
        if (!b.key.empty() && !keys.count(b.key)) return "no key is named \"" + b.key + "\"";
        if (!b.click.empty() && !clicks.count(b.click)) return "no button is named \"" + b.click + "\"";
        return "";
    }
};

// The emptiness tests matter: two lines that drive just keys both have an empty axis, and
// comparing those would call them the same. One shared target is enough for a match.
bool SameTarget(const Binding& a, const Binding& b) {
    return (!a.axis.empty() && a.axis == b.axis) || (!a.key.empty() && a.key == b.key) ||
           (!a.click.empty() && a.click == b.click);
}

// One line of the file, or the reason it is left out.
std::string ReadBinding(const nlohmann::json& j, const Targets& targets, Binding& b) {
    // The order of the tests counts, since looking up a member is valid on an object that is known
    // to contain it.
    if (!j.is_object() || !j.contains("source") || !j["source"].is_string()) return "needs a \"source\" text";
    b.source = j["source"].get<std::string>();
    // An absent field is fine and leaves the default in place, while a present one of another type
    // fails the line.
    auto text = [&](const char* field, std::string& into) {
        if (!j.contains(field)) return true;
        if (!j[field].is_string()) return false;
        into = j[field].get<std::string>();
        return true;
    };
    auto number = [&](const char* field, float& into) {
        if (!j.contains(field)) return true;
        if (!j[field].is_number()) return false;
        double d = j[field].get<double>();
        // Checked before the cast, because converting a double beyond float's range is undefined.
        // 1e39 is refused here, and the negated form would refuse NaN as well.
        if (!(std::fabs(d) <= std::numeric_limits<float>::max())) return false;
        into = static_cast<float>(d);
        return true;
    };
    // The targets are read before the numbers. If "value" is a text, `b` already holds the line's
    // axis, key and click, and FromJson uses them to find the default lines to restore.
    if (!text("axis", b.axis) || !text("key", b.key) || !text("click", b.click) ||
        !number("value", b.value) || !number("deadZone", b.deadZone)) {
        return "a field has the wrong type";
    }
    // Comes after the targets are read for the same reason: a line with an unknown source still
    // shows what it meant to drive.
    if (std::string why = SourceProblem(b.source); !why.empty()) return why;
    if (b.axis.empty() && b.key.empty() && b.click.empty()) return "drives nothing (give axis, key or click)";
    if (std::string why = targets.Problem(b); !why.empty()) return why;
    if (!(b.deadZone >= 0 && b.deadZone < 1))
        return "dead zone " + std::to_string(b.deadZone) + " is not from 0 to below 1";
    return "";
}

}  // namespace

// Returns a mapping in every case. A non-empty `error` can come with the full defaults or with the
// player's mapping patched by some default lines.
InputBindings InputBindings::FromJson(const std::string& text, std::string& error) {
    error.clear();
    // A mapping is a flat list: anything nested deeper is no mapping.
    bool tooDeep = false;
    nlohmann::json root = nlohmann::json::parse(
        text,
        [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            // Returning false just drops the deep value and may leave a valid root, so the flag
            // records that it happened. A real mapping stays well within 8 levels: root, list,
            // line, field.
            if (depth > 8) tooDeep = true;
            return depth <= 8;
        },
        false);
    // The parser was told not to throw, so a syntax error arrives as a discarded value.
    if (root.is_discarded() || tooDeep) {
        error = "not valid JSON";
        return Defaults();
    }
    if (!root.is_object() || !root.contains("bindings") || !root["bindings"].is_array()) {
        error = "expected an object with a \"bindings\" list";
        return Defaults();
    }
    const InputBindings defaults = Defaults();
    const Targets targets(defaults);
    InputBindings m;
    std::vector<Binding> leftOut;
    std::vector<std::string> problems;
    size_t index = 0;
    for (const auto& j : root["bindings"]) {
        Binding b;
        // On failure `b` keeps whatever was read up to that point, and it goes to leftOut in that
        // state.
        std::string why = ReadBinding(j, targets, b);
        if (why.empty()) {
            m.bindings.push_back(std::move(b));
        } else {
            // The index counts from 0 and includes good lines, so the third line of the list is
            // reported as bindings[2].
            problems.push_back("bindings[" + std::to_string(index) + "]: " + why);
            leftOut.push_back(std::move(b));
        }
        ++index;
    }
    // Without a usable line there is nothing to patch, so the defaults are returned whole.
    if (m.bindings.empty()) {
        problems.push_back(root["bindings"].empty() ? "the \"bindings\" list binds no control at all"
                                                    : "no line of the \"bindings\" list can be used");
        error = problems.front();
        for (size_t i = 1; i < problems.size(); ++i) error += "; " + problems[i];
        return defaults;
    }
    // A line left out takes its default lines with it when nothing else drives what it drove.
    for (const Binding& wrong : leftOut) {
        auto drives = [&](const Binding& b) { return SameTarget(b, wrong); };
        // m.bindings grows in this loop, so a second faulty line for the same target finds the
        // restored lines and adds none. Doubled lines would add their amounts twice in Map.
        if (std::any_of(m.bindings.begin(), m.bindings.end(), drives)) continue;
        // Restores each default line that shares the target, not just one. A faulty throttle line
        // brings back W, Up and the right trigger, while a misspelt axis matches nothing here.
        for (const Binding& d : defaults.bindings) {
            if (SameTarget(d, wrong)) m.bindings.push_back(d);
        }
    }
    for (size_t i = 0; i < problems.size(); ++i) error += (i ? "; " : "") + problems[i];
    // LoadOrCreate searches for the words "default controls" in this text, so change both
    // together.
    if (!leftOut.empty()) error += "; left those lines out and used the default controls for what they drove";
    return m;
}

// A missing file is the one case that writes to `path`. An empty `message` means that nothing went
// wrong.
InputBindings InputBindings::LoadOrCreate(const std::string& path, std::string& message) {
    message.clear();
    engine::AtomicFile::ReadResult read = engine::AtomicFile::Read(path, kMaxFileBytes);
    if (read.status == engine::AtomicFile::ReadResult::Status::Missing) {
        InputBindings d = Defaults();
        std::filesystem::path parent = std::filesystem::path(path).parent_path();
        std::string dirError;
        // A bare file name has an empty parent and needs no directory.
        if (!parent.empty() && !engine::StoragePaths::EnsureDirectory(parent, &dirError)) {
            message = "controls: " + dirError + "; using the default controls";
            return d;
        }
        // A failed write is reported but not fatal, and the defaults still serve this run.
        if (auto r = engine::AtomicFile::Replace(path, d.ToJson()); !r)
            message = "controls: could not write " + path + " (" + r.error + "); using the default controls";
        return d;
    }
    if (!read.ok()) {
        message = "controls: cannot read " + path + " (" + read.error + "); using the default controls";
        return Defaults();
    }
    std::string error;
    InputBindings m = FromJson(read.bytes, error);
    // The broken file is left as it is, for the player to mend.
    if (!error.empty()) message = "controls: " + path + ": " + error;
    // FromJson mentions the default controls itself when it replaced single lines. Other errors
    // mean that it returned the full defaults, so that is added here.
    if (!error.empty() && error.find("default controls") == std::string::npos)
        message += "; using the default controls";
    return m;
}

std::vector<std::string> InputBindings::HelpLines() const {
    // One line per action, listing every source bound to it, in the mapping's order.
    std::vector<std::pair<std::string, std::string>> lines;
    for (const Binding& b : bindings) {
        if (b.axis == InputNames::kSteerTilt) continue;  // the same sources as the arrow axis
        std::string what = Describe(b);
        if (what.empty()) continue;
        // Lines are grouped by their description, not by target. A vector searched in sequence
        // keeps the mapping's order, which a map would sort away.
        auto it = std::find_if(lines.begin(), lines.end(), [&](auto& l) { return l.first == what; });
        const std::string label = SourceLabel(b.source);
        // The separators around both texts make the search compare whole labels. Without them "R"
        // would be found inside "Right Shift" and left out.
        if (it == lines.end()) {
            lines.emplace_back(what, label);
        } else if (("/ " + it->second + " /").find("/ " + label + " /") == std::string::npos) {
            it->second += " / " + label;
        }
    }
    std::vector<std::string> out;
    for (auto& [what, sources] : lines) out.push_back(sources + ": " + what);
    return out;
}

}  // namespace quirandel::app
