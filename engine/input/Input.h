#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/math/Vector2.h"

namespace engine {

// Named virtual axes, keys and buttons. The front end, the automation protocol and tests write
// them at any time; the world latches the written state once at the start of each frame, so every
// reader in a frame sees the same values and presses shorter than a frame are not lost.
class Input {
public:
    // Sees every write that changes what the next latch reads (input recordings).
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void AxisWritten(std::string_view name, float value) = 0;
        virtual void KeyWritten(std::string_view name, bool held) = 0;
        virtual void PointerWritten(Vector2 position, bool held) = 0;
        virtual void AllReleased() = 0;
    };
    // One listener at a time; null stops listening.
    void SetListener(Listener* listener) { listener_ = listener; }

    // Writers.
    void SetAxis(std::string_view name, float value);
    void SetKey(std::string_view name, bool held);
    void SetPointer(Vector2 position, bool held);
    // Releases every key and zeroes every axis (focus lost, controller unplugged).
    void ReleaseAll();

    // Readers (latched values).
    float GetAxis(std::string_view name) const;
    bool GetKey(std::string_view name) const;
    bool GetKeyDown(std::string_view name) const;
    bool GetKeyUp(std::string_view name) const;
    bool GetButton(std::string_view name) const { return GetKey(name); }
    bool GetButtonDown(std::string_view name) const { return GetKeyDown(name); }
    bool GetButtonUp(std::string_view name) const { return GetKeyUp(name); }
    Vector2 pointerPosition() const { return pointer_; }
    bool pointerHeld() const { return pointerHeld_; }

    // Called by the world at the start of a frame.
    void Latch();

private:
    struct KeyState {
        bool pendingHeld = false;
        bool pressedSinceLatch = false;
        bool releasedSinceLatch = false;
        bool held = false;
        bool down = false;
        bool up = false;
    };
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, float, StringHash, std::equal_to<>> pendingAxes_, axes_;
    std::unordered_map<std::string, KeyState, StringHash, std::equal_to<>> keys_;
    Vector2 pendingPointer_{}, pointer_{};
    bool pendingPointerHeld_ = false, pointerHeld_ = false;
    Listener* listener_ = nullptr;
};

}  // namespace engine
