/*
 * Carries out script commands, each a JSON object, against a world and answers each in JSON.
 * ExecuteLine parses the text, Execute turns thrown refusals into answers, and Dispatch picks the
 * handler by the command's name. A step merely notes the frames wanted in the answer and leaves
 * running them to the caller; AfterFrame then lets go of tapped keys. Widget commands look an
 * object up, check that it can be used, then act through the pointer router or on the widget
 * itself. With a recorder set, press, invoke, type, slide, toggle and teleport write themselves
 * down before they act.
 */
#include "app/automation/AutomationSession.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "app/Cli.h"
#include "app/FrameLoop.h"
#include "app/InputNames.h"
#include "app/WindowFrontEnd.h"
#include "app/automation/StateSnapshot.h"
#include "app/automation/WidgetPaths.h"
#include "bike/BikeController.h"
#include "engine/automation/Operations.h"
#include "engine/loop/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/WheelCollider.h"
#include "engine/platform/SettingsService.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/Interface.h"
#include "save/CloudVariables.h"
#include "save/SaveJson.h"

namespace quirandel::app {

namespace {

using nlohmann::json;

// The pointer id of a script's presses; the window's mouse and fingers use others.
constexpr int kScriptPointer = -2;
// More frames than this in one step is a mistake in the script (about 46 game hours).
constexpr double kMaxStepFrames = 10'000'000;

// A command that can't be carried out; `malformed` when the command itself is wrong.
struct Refusal {
    std::string message;
    // Execute copies this into the answer, which keeps a wrong script apart from a right command
    // the world cannot obey just now.
    bool malformed = false;
};

// Both end the command by throwing to Execute, so a helper at any depth can refuse and its caller
// may use the checked value straight away.
[[noreturn]] void Malformed(const std::string& message) { throw Refusal{message, true}; }
[[noreturn]] void Refuse(const std::string& message) { throw Refusal{message, false}; }

// A value as an error message shows it: lists and objects by their kind only (writing a deeply
// nested one out would recurse as deep), long texts cut short.
std::string Dump(const json& j) {
    if (j.is_structured()) return j.is_array() ? "a list" : "an object";
    // Bytes that are not valid UTF-8 are replaced here; the library's default is to throw, which
    // would lose the message being built.
    std::string text = j.dump(-1, ' ', false, json::error_handler_t::replace);
    // A text of 81 bytes becomes 77 bytes and three dots, 80 in all.
    if (text.size() > 80) text = text.substr(0, 77) + "...";
    return text;
}

// The reference points into the command and must not outlive it. A member that is present but null
// is returned as it is, and the caller's type check deals with it.
const json& Member(const json& c, const char* name) {
    auto it = c.find(name);
    if (it == c.end()) Malformed(std::string("\"") + name + "\" is missing");
    return *it;
}

std::string Text(const json& c, const char* name) {
    const json& v = Member(c, name);
    if (!v.is_string()) Malformed(std::string("\"") + name + "\" must be a text, not " + Dump(v));
    return v.get<std::string>();
}

double Number(const json& c, const char* name) {
    const json& v = Member(c, name);
    if (!v.is_number()) Malformed(std::string("\"") + name + "\" must be a number, not " + Dump(v));
    const double d = v.get<double>();
    // Parsed JSON text cannot hold an infinity or NaN, but a json value built in code and given to
    // Execute can.
    if (!std::isfinite(d)) Malformed(std::string("\"") + name + "\" must be a finite number");
    return d;
}

bool Flag(const json& c, const char* name) {
    const json& v = Member(c, name);
    if (!v.is_boolean()) Malformed(std::string("\"") + name + "\" must be true or false, not " + Dump(v));
    return v.get<bool>();
}

engine::Vector2 Point2(const json& c, const char* name) {
    const json& v = Member(c, name);
    // The size is tested before the elements, so v[0] and v[1] are not touched in a shorter list.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        Malformed(std::string("\"") + name + "\" must be [x, y]");
    return {v[0].get<float>(), v[1].get<float>()};
}

std::string Join(const std::vector<std::string>& names) {
    std::string s;
    for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
    return s;
}

// Stops a misspelt name here, with the valid ones listed, before it reaches the input.
void CheckName(const std::string& name, const std::vector<std::string>& valid, const char* what) {
    if (std::find(valid.begin(), valid.end(), name) == valid.end())
        Malformed("unknown " + std::string(what) + " \"" + name + "\"; the " + what +
                  " names are: " + Join(valid));
}

// The first object up from `obj` (itself included) that is switched off.
const engine::Object* InactiveAncestor(const engine::Object& obj) {
    // Gives the nearest switched-off object, which the error messages name. Null means the object
    // and everything above it are switched on.
    for (const engine::Object* o = &obj; o;) {
        if (!o->activeSelf()) return o;
        const engine::Transform* p = o->transform().parent();
        o = p ? &p->gameObject() : nullptr;
    }
    return nullptr;
}

// An object counts as within itself, which the press checks rely on when the target is the widget.
bool IsWithin(const engine::Object& obj, const engine::Object& ancestor) {
    for (const engine::Transform* t = &obj.transform(); t; t = t->parent())
        if (&t->gameObject() == &ancestor) return true;
    return false;
}

// Null when the layout left the object out. The pointer leads into `nodes` and goes stale when
// that list is collected again.
const UiNode* NodeOf(const std::vector<UiNode>& nodes, const engine::Object* obj) {
    for (const UiNode& n : nodes)
        if (n.object == obj) return &n;
    return nullptr;
}

// Where a press on a node lands: the middle of the part of it that shows.
bool PressPoint(const UiNode& n, engine::Vector2& at) {
    // A row from 0 to 100 under a clip from 50 to 200 shows from 50 to 100, so the press lands at
    // 75. The middle of the whole row, 50, would sit right on the clip's edge.
    const float x0 = std::max(n.rect.x, n.clip.x), y0 = std::max(n.rect.y, n.clip.y);
    const float x1 = std::min(n.rect.x + n.rect.width, n.clip.x + n.clip.width);
    const float y1 = std::min(n.rect.y + n.rect.height, n.clip.y + n.clip.height);
    // An empty overlap counts as not showing, and `at` is then left unset.
    if (x1 <= x0 || y1 <= y0) return false;
    at = {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f};
    return true;
}

// The topmost object at `at` that catches the pointer (what a press there lands on).
const engine::Object* TopmostAt(const std::vector<UiNode>& nodes, engine::Vector2 at) {
    // Goes through the nodes in the same order as UiLayout::HitTest but returns the object itself,
    // not its handler, so a refusal can name what lies on top.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        if (!it->rect.Contains(at) || !it->clip.Contains(at)) continue;
        const auto* graphic = it->object->GetComponent<engine::Graphic>();
        const auto* selectable = it->object->GetComponent<engine::Selectable>();
        if ((graphic && graphic->isActiveAndEnabled() && graphic->raycastTarget) ||
            (selectable && selectable->IsInteractable()))
            return it->object;
    }
    return nullptr;
}

// `why` is filled when the operator does not suit the kinds of value; after a plain mismatch it
// stays empty.
bool Compare(const json& actual, const std::string& op, const json& expected, std::string& why) {
    if (op == "contains") {
        // Two texts match on a part: \"Coins: 50\" contains \"50\". In a list an element must be
        // equal, apart from objects with a text member, which also match on a part of it.
        if (actual.is_string() && expected.is_string())
            return actual.get<std::string>().find(expected.get<std::string>()) != std::string::npos;
        if (actual.is_array()) {
            for (const json& e : actual) {
                if (e == expected) return true;
                // The texts list holds objects: their text counts.
                if (e.is_object() && e.contains("text") && expected.is_string() && e["text"].is_string() &&
                    e["text"].get<std::string>().find(expected.get<std::string>()) != std::string::npos)
                    return true;
            }
            return false;
        }
        why = "contains needs a text or a list";
        return false;
    }
    if (actual.is_number() && expected.is_number()) {
        // Whole and fractional numbers compare as doubles, without tolerance. A float 0.1 widened
        // to double differs from 0.1, so measured values are better tested with < and >.
        const double a = actual.get<double>(), e = expected.get<double>();
        if (op == "==") return a == e;
        if (op == "!=") return a != e;
        if (op == "<") return a < e;
        if (op == "<=") return a <= e;
        if (op == ">") return a > e;
        if (op == ">=") return a >= e;
    } else {
        // Values that are not both numbers can be tested for equality alone. A path that leads
        // nowhere arrives as null, so == null tests for absence.
        if (op == "==") return actual == expected;
        if (op == "!=") return actual != expected;
        why = op + " compares numbers";
    }
    return false;
}

}  // namespace

const std::vector<std::string>& AutomationSession::AxisNames() {
    // Built on the first call and kept, so the returned reference stays valid. CheckName both
    // tests against this list and prints it, so a new axis has to be added here to be accepted.
    static const std::vector<std::string> names = {
        std::string(InputNames::kThrottle),  std::string(InputNames::kSteerArrows),
        std::string(InputNames::kSteerTilt), std::string(InputNames::kLeanForward),
        std::string(InputNames::kLeanSide),  std::string(InputNames::kFrontBrake),
        std::string(InputNames::kRearBrake), std::string(InputNames::kClutch),
        std::string(names::kCameraAxis),     std::string(names::kMouseXAxis),
        std::string(names::kMouseYAxis),     std::string(names::kWalkForward),
        std::string(names::kWalkSideways)};
    return names;
}

const std::vector<std::string>& AutomationSession::KeyNames() {
    static const std::vector<std::string> names = {
        std::string(InputNames::kRestartKey), std::string(InputNames::kFullRestartKey),
        std::string(names::kActionKey), std::string(names::kHelpKey), std::string(names::kRunKey)};
    return names;
}

AutomationSession::AutomationSession(engine::World& world, FrameLoop& loop, const Options& opts)
    : world_(world), loop_(loop), opts_(opts) {}

// Defined where WindowFrontEnd is a complete type, which deleting the window held by window_
// needs.
AutomationSession::~AutomationSession() = default;

AutomationSession::Answer AutomationSession::ExecuteLine(std::string_view line) {
    json command;
    try {
        // A line that fails to parse is answered here and never reaches Execute.
        command = json::parse(line.begin(), line.end());
    } catch (const json::exception& e) {  // a syntax error, or a number past every type's range
        Answer a;
        a.malformed = true;
        a.json = {{"ok", false}, {"error", std::string("the line is not JSON: ") + e.what()}};
        return a;
    }
    return Execute(command);
}

AutomationSession::Answer AutomationSession::Execute(const json& c) {
    Answer a;
    try {
        if (!c.is_object()) Malformed("a command is a JSON object with \"cmd\"");
        const std::string cmd = Text(c, "cmd");
        a.json = Dispatch(cmd, c, a);
        // Handlers with nothing to tell return an empty object and get \"ok\": true here. A failed
        // expect has already put in false, which must stand.
        if (!a.json.contains("ok")) a.json["ok"] = true;
    } catch (const Refusal& r) {
        a.malformed = r.malformed;
        // A refused command must not run frames, whatever its handler had set before it threw.
        a.stepFrames = 0;
        a.json = {{"ok", false}, {"error", r.message}};
    } catch (const json::exception& e) {
        // Catches conversions the handlers do not check themselves; they count as mistakes in the
        // script.
        a.malformed = true;
        a.json = {{"ok", false}, {"error", std::string("bad argument: ") + e.what()}};
    }
    return a;
}

// The handlers given `a` set more than JSON: step its frame count, expect its failure mark. Quit
// sets its flag right here. The others return their JSON and leave `a` alone.
json AutomationSession::Dispatch(const std::string& cmd, const json& c, Answer& a) {
    if (cmd == "step") return Step(c, a);
    if (cmd == "axis") return Axis(c);
    if (cmd == "key") return Key(c, false);
    if (cmd == "tap") return Key(c, true);
    if (cmd == "press") return Press(c);
    if (cmd == "invoke") return Invoke(c);
    if (cmd == "operations") return {{"operations", world_.System<engine::Operations>().List()}};
    if (cmd == "record") return Record();
    if (cmd == "settings") return Settings();
    if (cmd == "type") return Type(c);
    if (cmd == "slide") return Slide(c);
    if (cmd == "toggle") return Toggle(c);
    if (cmd == "state") return {{"state", StateSnapshot::Take(world_, loop_.frame())}};
    if (cmd == "texts") return {{"texts", Texts()}};
    if (cmd == "teleport") return Teleport(c);
    if (cmd == "expect") return Expect(c, a);
    if (cmd == "screenshot") return Screenshot(c);
    if (cmd == "quit") {
        a.quit = true;
        return json::object();
    }
    // What recordings hold besides the script commands.
    if (cmd == "pointer") return PointerEvent(c);
    if (cmd == "pointer_at") return PointerAt(c);
    if (cmd == "release_all") {
        // Lets go of the world's input. The presses held on widgets live in the router and have
        // their own command below.
        world_.input.ReleaseAll();
        return json::object();
    }
    if (cmd == "release_pointers") {
        router_.ReleaseAll();
        return json::object();
    }
    if (cmd == "wheel") {
        // The nodes are collected for this event, so the wheel acts on the layout as it stands
        // now.
        router_.Wheel(Point2(c, "at"), static_cast<float>(Number(c, "steps")), Nodes());
        return json::object();
    }
    if (cmd == "click") return Click(c);
    if (cmd == "field_text") return FieldText(c);
    // Lists the commands meant for scripts; the ones above that serve recordings are accepted but
    // not offered.
    Malformed(
        "unknown command \"" + cmd +
        "\"; the commands are: step, axis, key, tap, press, invoke, operations, record, settings, type, "
        "slide, toggle, state, texts, teleport, expect, screenshot, quit");
}

json AutomationSession::Step(const json& c, Answer& a) {
    double frames = 0;
    if (c.contains("frames")) {
        // JSON tells 2 from 2.0: the second is stored as a floating number and refused like 1.5.
        const json& f = c["frames"];
        if (!f.is_number_integer() && !f.is_number_unsigned()) Malformed("\"frames\" must be a whole number");
        frames = f.get<double>();
    } else if (c.contains("seconds")) {
        // Rounds to the nearest frame: at sixty frames to a game second, 0.51 seconds is 30.6
        // frames and runs 31.
        frames = std::round(Number(c, "seconds") / FrameLoop::kFrameSeconds);
    } else {
        Malformed("step needs \"frames\" or \"seconds\"");
    }
    // Checked while still a double, because converting a value beyond the range of long is
    // undefined.
    if (frames < 0 || frames > kMaxStepFrames)
        Malformed("a step runs 0 to " + std::to_string(static_cast<long>(kMaxStepFrames)) + " frames");
    a.stepFrames = static_cast<long>(frames);
    // Filled in before the frames run, so this frame and time are those the step starts from.
    return StepAnswer();
}

json AutomationSession::StepAnswer() const {
    return {{"ok", true}, {"frame", loop_.frame()}, {"time", world_.time.time()}};
}

json AutomationSession::Axis(const json& c) {
    const std::string name = Text(c, "name");
    CheckName(name, AxisNames(), "axis");
    world_.input.SetAxis(name, static_cast<float>(Number(c, "value")));
    return json::object();
}

json AutomationSession::Key(const json& c, bool tap) {
    const std::string name = Text(c, "name");
    CheckName(name, KeyNames(), "key");
    if (tap) {
        world_.input.SetKey(name, true);
        // Kept until AfterFrame, so the next frame sees the key down. Releasing it here would end
        // the tap before a frame had run.
        tapped_.push_back(name);
    } else {
        world_.input.SetKey(name, Flag(c, "down"));
    }
    return json::object();
}

// Has to run after a frame, not before it, or that frame would miss the taps. Emptying the list
// matters too: a name left in it would also release a key later held down with the key command.
void AutomationSession::AfterFrame() {
    for (const std::string& name : tapped_) world_.input.SetKey(name, false);
    tapped_.clear();
}

const std::vector<UiNode>& AutomationSession::Nodes() {
    // Collected afresh on each call because commands and frames move widgets. The same vector is
    // reused, so an earlier reference shows the new list and earlier node pointers are no longer
    // valid.
    UiLayout::Collect(world_, nodes_);
    return nodes_;
}

json AutomationSession::Press(const json& c) {
    // A path names one object, which must take the press itself; a label may belong to any widget.
    // When both are given the path wins.
    if (c.contains("widget")) {
        const std::string path = Text(c, "widget");
        std::string error;
        engine::Object* target =
            WidgetPaths(Interface::Instance, &world_.System<engine::Operations>()).Find(path, error);
        if (!target) Refuse(error);
        return PressObject(*target, target);
    }
    const std::string label = Text(c, "label");
    std::vector<std::string> seen;
    // Holds objects, not nodes, because PressObject collects the nodes again and would leave node
    // pointers dangling.
    std::vector<engine::Object*> matches;
    for (const UiNode& n : Nodes()) {
        const auto* text = n.object->GetComponent<engine::Text>();
        if (!text || !text->isActiveAndEnabled() || text->text.empty()) continue;
        // The whole text must match, letter case included. The other visible texts are gathered
        // for the error message.
        if (text->text == label) matches.push_back(n.object);
        seen.push_back("\"" + text->text + "\"");
    }
    if (matches.empty()) Refuse("no visible text \"" + label + "\" on screen; visible: " + Join(seen));
    // The same text may show on a display and on a key ("0" on the pump): the first one that takes
    // the press wins, and the first refusal is told when none does.
    std::optional<Refusal> first;
    for (engine::Object* m : matches) {
        try {
            // Returning at the first success keeps a label that shows twice from being pressed
            // twice.
            return PressObject(*m, nullptr);
        } catch (const Refusal& r) {
            if (!first) first = r;
        }
    }
    // There is at least one match, and each one that did not return left or followed a refusal, so
    // `first` holds a value here.
    throw *first;
}

// Presses `target` through the pointer path: at the middle of what shows of it, the topmost
// widget there takes the press. `widget` is the object that must take it (null: whatever widget
// holds the target, as a label's button).
json AutomationSession::PressObject(engine::Object& target, const engine::Object* widget) {
    const std::string name = "\"" + target.name + "\"";
    // Tested first because the layout leaves hidden objects out, and the script would otherwise
    // hear just that the object is not on a canvas.
    if (const engine::Object* off = InactiveAncestor(target))
        Refuse(name + " is hidden (" + (off == &target ? "it is" : "\"" + off->name + "\" is") +
               " switched off)");
    const std::vector<UiNode>& nodes = Nodes();
    const UiNode* node = NodeOf(nodes, &target);
    if (!node) Refuse(name + " is not on a shown canvas");
    engine::Vector2 at;
    if (!PressPoint(*node, at)) Refuse(name + " has no area on screen (scrolled out or empty)");
    // The widget the target is or belongs to (a label belongs to its button).
    const engine::Selectable* holder = nullptr;
    // Takes the nearest widget even if it is disabled, where HitTest would pass over it to one
    // further up. The script is thus told of the disabled button and does not press something
    // around it.
    for (const engine::Transform* t = &target.transform(); t && !holder; t = t->parent())
        holder = t->gameObject().GetComponent<engine::Selectable>();
    if (holder && !holder->IsInteractable())
        Refuse("\"" + holder->gameObject().name + "\" is disabled (not interactable)");
    const std::string what = holder ? "\"" + holder->gameObject().name + "\"" : name;
    const UiHit hit = UiLayout::HitTest(nodes, at);
    const engine::Object* top = TopmostAt(nodes, at);
    // With a named widget, the one hit must be that object or lie inside it. With a label the test
    // runs the other way: the label must lie inside the widget hit, as a caption does in its
    // button.
    const bool mine =
        hit.widget &&
        (widget ? (&hit.widget->gameObject() == widget || IsWithin(hit.widget->gameObject(), *widget))
                : IsWithin(target, hit.widget->gameObject()));
    if (!mine) {
        // What lies on top counts as a cover when it is outside the widget. When it is part of the
        // widget, nothing is in the way and the press is refused as not taken.
        if (top && !IsWithin(*top, holder ? holder->gameObject() : target))
            Refuse(what + " is covered by \"" + top->name + "\"");
        Refuse(what + " takes no press");
    }
    engine::Object& got = hit.widget->gameObject();
    // Down and up are each recorded before the router acts on them, in the order it gets them.
    // Both fall on the same point with no move between, so the press cannot turn into a drag that
    // scrolls a list.
    if (recorder_) recorder_->Pointer(PointerPhase::Down, kScriptPointer, at);
    router_.Press(kScriptPointer, at, nodes);
    if (recorder_) recorder_->Pointer(PointerPhase::Up, kScriptPointer, at);
    router_.Release(kScriptPointer, at, nodes);
    return {{"pressed", got.name}};
}

json AutomationSession::Invoke(const json& c) {
    const std::string target = Text(c, "target");
    std::vector<engine::OpValue> args;
    if (c.contains("args")) {
        const json& list = c["args"];
        if (!list.is_array()) Malformed("\"args\" must be a list");
        for (const json& v : list) {
            // Numbers of either kind reach the operation as doubles. Nulls, lists and objects are
            // refused before anything is recorded or called.
            if (v.is_boolean()) args.emplace_back(v.get<bool>());
            else if (v.is_number()) args.emplace_back(v.get<double>());
            else if (v.is_string()) args.emplace_back(v.get<std::string>());
            else Malformed("an argument is a number, a text or a bool, not " + Dump(v));
        }
    }
    // Written once the arguments have passed and before the call, so anything recorded during the
    // call comes after it.
    if (recorder_)
        recorder_->Command({{"cmd", "invoke"}, {"target", target}, {"args", c.value("args", json::array())}});
    engine::Operations& ops = world_.System<engine::Operations>();
    const std::string error = ops.Invoke(target, args);
    if (!error.empty()) Refuse(error);
    // A getter's value comes back with the answer.
    if (const std::optional<engine::OpValue>& r = ops.lastResult()) {
        switch (r->kind()) {
            case engine::OpValue::Kind::Number: return {{"result", r->number()}};
            case engine::OpValue::Kind::Text: return {{"result", r->text()}};
            case engine::OpValue::Kind::Bool: return {{"result", r->flag()}};
        }
    }
    // An operation that yields no value is answered with a bare ok.
    return json::object();
}

json AutomationSession::Record() {
    const Save::CloudVariables* cv = Save::CloudVariables::Instance;
    if (!cv) Refuse("the scene holds no save record (no CloudVariables)");
    // Goes through the save format's own writer and back, so a script sees the field names of that
    // format. The values come from the record in memory, not from a file.
    return {{"record", json::parse(Save::SaveJson::Write(cv->dadosSaves))}};
}

json AutomationSession::Settings() {
    return {{"settings", world_.System<engine::SettingsService>().store().values()}};
}

// A path that finds nothing, or a hidden object, gives null with `error` filled, while a missing
// or wrong \"widget\" member throws. Unlike a press, this does not ask whether the widget is
// covered or scrolled out of sight.
engine::Object* AutomationSession::Widget(const json& c, std::string& error) {
    const std::string path = Text(c, "widget");
    engine::Object* obj =
        WidgetPaths(Interface::Instance, &world_.System<engine::Operations>()).Find(path, error);
    if (!obj) return nullptr;
    if (const engine::Object* off = InactiveAncestor(*obj)) {
        error = "\"" + path + "\" is hidden (\"" + off->name + "\" is switched off)";
        return nullptr;
    }
    return obj;
}

json AutomationSession::Type(const json& c) {
    // Read before the widget is looked up, so a wrongly written command is reported as such even
    // when the widget is hidden too.
    const std::string text = Text(c, "text");
    std::string error;
    engine::Object* obj = Widget(c, error);
    if (!obj) Refuse(error);
    auto* field = obj->GetComponent<engine::InputField>();
    if (!field) Refuse("\"" + obj->name + "\" is not a text field");
    if (!field->IsInteractable()) Refuse("\"" + obj->name + "\" is disabled (not interactable)");
    // The checks come first, so a refused command leaves nothing in the recording.
    if (recorder_) recorder_->Command({{"cmd", "type"}, {"widget", c["widget"]}, {"text", text}});
    field->SetText(text);
    // Ends the edit as a player leaving the field would; setting the text alone leaves the edit
    // open.
    field->EndEdit();
    return json::object();
}

json AutomationSession::Slide(const json& c) {
    const float value = static_cast<float>(Number(c, "value"));
    std::string error;
    engine::Object* obj = Widget(c, error);
    if (!obj) Refuse(error);
    auto* slider = obj->GetComponent<engine::Slider>();
    if (!slider) Refuse("\"" + obj->name + "\" is not a slider");
    if (!slider->IsInteractable()) Refuse("\"" + obj->name + "\" is disabled (not interactable)");
    if (recorder_) recorder_->Command({{"cmd", "slide"}, {"widget", c["widget"]}, {"value", value}});
    slider->SetValue(value);
    // Answers with what the slider holds afterwards, which need not be the number asked for.
    return {{"value", slider->value()}};
}

json AutomationSession::Toggle(const json& c) {
    const bool on = Flag(c, "on");
    std::string error;
    engine::Object* obj = Widget(c, error);
    if (!obj) Refuse(error);
    auto* toggle = obj->GetComponent<engine::Toggle>();
    if (!toggle) Refuse("\"" + obj->name + "\" is not a toggle");
    if (!toggle->IsInteractable()) Refuse("\"" + obj->name + "\" is disabled (not interactable)");
    if (recorder_) recorder_->Command({{"cmd", "toggle"}, {"widget", c["widget"]}, {"on", on}});
    // Sets a state and does not flip it, so sending the same command twice leaves the toggle as
    // the first one did.
    toggle->SetIsOn(on);
    return {{"on", toggle->isOn()}};
}

json AutomationSession::Texts() {
    const WidgetPaths paths(Interface::Instance, &world_.System<engine::Operations>());
    json out = json::array();
    for (const UiNode& n : Nodes()) {
        const auto* text = n.object->GetComponent<engine::Text>();
        engine::Vector2 at;
        // PressPoint serves here as a test of showing, and its point goes unused: texts scrolled
        // out of a list are left out. A text covered by another widget is still listed.
        if (!text || !text->isActiveAndEnabled() || text->text.empty() || !PressPoint(n, at)) continue;
        const std::string path = paths.PathOf(n.object);
        // A text that no widget path reaches is listed with a null path.
        out.push_back({{"text", text->text}, {"path", path.empty() ? json(nullptr) : json(path)}});
    }
    return out;
}

json AutomationSession::Teleport(const json& c) {
    const std::string what = Text(c, "what");
    if (what != "rider" && what != "bike") Malformed("\"what\" is \"rider\" or \"bike\"");
    BikeController* bike = BikeController::Instance;
    engine::Transform* moved = nullptr;
    // A rider who is on the motorcycle moves with it, so asking for either one then moves the
    // motorcycle.
    if (what == "bike" || (bike && bike->naMoto)) {
        if (!bike) Refuse("the scene has no motorcycle");
        moved = &bike->transform();
    } else {
        if (!Interface::Instance || !Interface::Instance->componentes.player)
            Refuse("the scene has no walking rider (componentes.player)");
        moved = Interface::Instance->componentes.player.get();
    }
    engine::Vector3 to;
    if (c.contains("to")) {
        const json& p = c["to"];
        if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number())
            Malformed("\"to\" must be [x, y, z]");
        to = {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
        if (!std::isfinite(to.x) || !std::isfinite(to.y) || !std::isfinite(to.z))
            Malformed("\"to\" must be finite");
        to = to + StateSnapshot::MapOffset();  // given in the map's frame
    } else {
        const std::string place = Text(c, "place");
        // The nearest shown one; a hidden one only when none is shown (a job's goods and markers
        // wait hidden, all alike, until one is in play).
        const engine::Object* best = nullptr;
        float bestDistance = std::numeric_limits<float>::max();
        bool bestShown = false;
        for (const auto& o : world_.scene().objects()) {
            if (o->destroyed() || (o->name != place && o->tag != place)) continue;
            const bool shown = o->activeInHierarchy();
            const float d = engine::Vector3::Distance(o->transform().position(), moved->position());
            // A shown object replaces a hidden one at any distance; among equals the nearer wins.
            // With a hidden one at 5, then shown ones at 80 and 60, the choice goes 5, 80, 60, and
            // a hidden one met later cannot take it back.
            if ((shown && !bestShown) || (shown == bestShown && d < bestDistance)) {
                bestDistance = d;
                best = o.get();
                bestShown = shown;
            }
        }
        if (!best) Refuse("no object named or tagged \"" + place + "\" in the scene");
        to = best->transform().position();
        engine::RaycastHit hit;
        // The ray starts 50 above the object and is 100 long: for an object at height 10 it runs
        // from 60 down to -40. The first surface met gives the height; with none, the object's own
        // height stays. A position given in \"to\" is used as written.
        if (engine::Physics::Raycast(world_, to + engine::Vector3::up() * 50.0f, engine::Vector3::down(),
                                     100.0f, hit))
            to.y = hit.point.y;
    }
    // Facing north is yaw 0, east 90; without a yaw it keeps its heading.
    const float yaw = c.contains("yaw") ? static_cast<float>(Number(c, "yaw")) : moved->eulerAngles().y;
    // The recording gets the place already worked out, in the map's frame and with its yaw, so a
    // replay does not search for the object again.
    const engine::Vector3 onMap = to - StateSnapshot::MapOffset();
    if (recorder_)
        recorder_->Command(
            {{"cmd", "teleport"}, {"what", what}, {"to", {onMap.x, onMap.y, onMap.z}}, {"yaw", yaw}});
    moved->SetPositionAndRotation(to, engine::Quaternion::Euler(0.0f, yaw, 0.0f));
    if (bike && moved == &bike->transform()) {
        // Comes after the move, so the motorcycle restarts where it now stands. Each wheel is
        // stopped as well, so none keeps the spin it had before the jump.
        bike->restart();
        for (auto* wheel : bike->gameObject().GetComponentsInChildren<engine::WheelCollider>())
            wheel->StopSpin();
    }
    return {{"at", {onMap.x, onMap.y, onMap.z}}};
}

json AutomationSession::Expect(const json& c, Answer& a) {
    const std::string path = Text(c, "path");
    const std::string op = Text(c, "op");
    static const std::vector<std::string> ops = {"==", "!=", "<", "<=", ">", ">=", "contains"};
    if (std::find(ops.begin(), ops.end(), op) == ops.end())
        Malformed("unknown op \"" + op + "\"; the ops are: " + Join(ops));
    const json& expected = Member(c, "value");
    json actual;
    // Finding the prefix at position 0 means the path starts with it: \"texts.0\" is taken here,
    // \"textsize\" is not. Each branch builds just the part it needs, under the same top name as
    // the path, so the full path can be looked up in it.
    if (path == "texts" || path.rfind("texts.", 0) == 0) {
        const json texts{{"texts", Texts()}};
        const json* at = StateSnapshot::At(texts, path);
        // Copied, because the found value lies inside `texts`, which ends with this block.
        actual = at ? *at : json(nullptr);
    } else if (path == "settings" || path.rfind("settings.", 0) == 0) {
        const json settings{{"settings", world_.System<engine::SettingsService>().store().values()}};
        const json* at = StateSnapshot::At(settings, path);
        actual = at ? *at : json(nullptr);
    } else if (path == "record" || path.rfind("record.", 0) == 0) {
        // Without a save record this throws, so the command is refused and does not count as a
        // failed check.
        const json record = Record();
        const json* at = StateSnapshot::At(record, path);
        actual = at ? *at : json(nullptr);
    } else {
        const json state = StateSnapshot::Take(world_, loop_.frame());
        const json* at = StateSnapshot::At(state, path);
        actual = at ? *at : json(nullptr);
    }
    std::string why;
    if (Compare(actual, op, expected, why)) return {{"actual", actual}};
    // Marks a check that ran and did not hold, apart from a refused or malformed command. The
    // false \"ok\" is put in by hand so Execute does not add a true one.
    a.failedExpect = true;
    json answer{{"ok", false},
                {"actual", actual},
                {"error", "expected " + path + " " + op + " " + Dump(expected) + ", actual " + Dump(actual) +
                              (why.empty() ? "" : " (" + why + ")")}};
    return answer;
}

json AutomationSession::Screenshot(const json& c) {
    const std::string file = Text(c, "file");
    std::string error;
    if (!window_) {
        auto window = std::make_unique<WindowFrontEnd>(world_, opts_);
        if (!window->Open(error)) Refuse("no screenshot: " + error);
        // Kept for later screenshots, and stored only after it has opened: a failed try leaves
        // window_ empty, so the next command tries again.
        window_ = std::move(window);
    }
    if (!window_->Capture(file, error)) Refuse(error);
    return {{"file", file}};
}

json AutomationSession::PointerEvent(const json& c) {
    const std::string phase = Text(c, "phase");
    const int id = static_cast<int>(Number(c, "id"));
    const engine::Vector2 at = Point2(c, "at");
    const std::vector<UiNode>& nodes = Nodes();
    // Passes the recorded point straight to the router, without the checks PressObject makes. The
    // id ties down, move and up of one pointer together, so several can be held at once.
    if (phase == "down") router_.Press(id, at, nodes);
    else if (phase == "move") router_.Move(id, at, nodes);
    else if (phase == "up") router_.Release(id, at, nodes);
    else Malformed("\"phase\" is down, move or up");
    return json::object();
}

json AutomationSession::PointerAt(const json& c) {
    // Sets the pointer the world's input reports; the router and its widgets are not involved.
    world_.input.SetPointer(Point2(c, "at"), Flag(c, "held"));
    return json::object();
}

json AutomationSession::Click(const json& c) {
    const std::string name = Text(c, "name");
    engine::Object* obj = world_.scene().Find(name);
    // Works by name and calls the widget directly, so the object has to be shown but may lie under
    // another one.
    if (!obj || !obj->activeInHierarchy()) Refuse("no shown object \"" + name + "\"");
    if (auto* b = obj->GetComponent<engine::Button>()) b->Click();
    else if (auto* t = obj->GetComponent<engine::Toggle>()) t->Click();
    return json::object();
}

json AutomationSession::FieldText(const json& c) {
    // The focus comes from an earlier press through the same router, so in a replay that press has
    // to come first.
    engine::InputField* field = router_.focusedField();
    if (!field || field->destroyed()) Refuse("no text field has the focus");
    // The edit stays open, unlike in Type, so further texts for the same field can follow.
    field->SetText(Text(c, "text"));
    return json::object();
}

}  // namespace quirandel::app
