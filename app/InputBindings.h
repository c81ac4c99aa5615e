#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Input;
}

namespace quirandel::app {

// What the devices report this frame, by source name: "key:W", "mouse:left", "pad:a" for things
// held, "padaxis:leftx", "padaxis:righttrigger" for analog readings in -1..1 (triggers 0..1).
struct RawInput {
    std::set<std::string> held;
    std::map<std::string, float> analog;
};

// One line of the mapping: a source drives an axis (by a value while held, or scaled when
// analog), a key, or clicks a HUD button named by its object.
struct Binding {
    std::string source;
    std::string axis;    // target axis, or empty
    float value = 1;     // held: added to the axis; analog: multiplies the reading
    float deadZone = 0;  // analog readings of smaller size count as 0
    std::string key;     // target key, or empty
    std::string click;   // object name of a HUD button pressed on the source's press, or empty
};

// What one frame's mapping produced.
struct MappedInput {
    std::map<std::string, float> axes;  // every bound axis, clamped to -1..1
    std::map<std::string, bool> keys;   // every bound key
    std::vector<std::string> clicks;    // buttons pressed this frame (on the source's press)
};

// The player's mapping of keyboard, mouse and game controller onto the named axes and keys the
// riding logic reads. Kept as JSON in the config directory so the player can edit it.
class InputBindings {
public:
    std::vector<Binding> bindings;

    static InputBindings Defaults();

    // Turns the device state into axis and key values. `previousHeld` are the sources held last
    // frame, so a click fires once per press.
    MappedInput Map(const RawInput& raw, const std::set<std::string>& previousHeld) const;
    // Writes the axes and keys whose mapped value differs from `previous` into the engine's input.
    // Only changes are written, as the on-screen pedals do, so a pedal held with the pointer is not
    // overwritten by an idle key bound to the same axis, and a released key still lets go.
    static void Apply(const MappedInput& mapped, const MappedInput& previous, engine::Input& input);

    // A mapping file is a few kilobytes; a larger one is refused before it is read.
    static constexpr size_t kMaxFileBytes = size_t{1} << 20;

    // JSON text of the mapping, and back. Every problem is named in `error`: a text that is no
    // mapping, or holds no usable line, gives the defaults; a line with an unknown source, axis,
    // key or button, a wrong type or a dead zone outside 0 to below 1 is left out, and the default
    // lines of what it drove are used when nothing else drives that. The player is never left
    // without controls.
    std::string ToJson() const;
    static InputBindings FromJson(const std::string& text, std::string& error);

    // Reads `path`, writing the defaults there first when the file is missing.
    static InputBindings LoadOrCreate(const std::string& path, std::string& message);

    // Lines for the help overlay, one per action: "W / Up / controle RT: acelerar".
    std::vector<std::string> HelpLines() const;
};

}  // namespace quirandel::app
