/*
 * Holds input twice: writers change the pending side at any time, and readers see what Latch last
 * copied across. Key writes also leave press and release marks, which Latch turns into down and up
 * flags lasting one frame.
 */
#include "engine/input/Input.h"

namespace engine {

void Input::SetAxis(std::string_view name, float value) {
    auto it = pendingAxes_.find(name);
    if (it == pendingAxes_.end()) {
        // A new name is reported to the listener even when its first value is 0.
        pendingAxes_.emplace(std::string(name), value);
    } else {
        if (it->second == value) return;
        it->second = value;
    }
    if (listener_) listener_->AxisWritten(name, value);
}

void Input::SetKey(std::string_view name, bool held) {
    auto it = keys_.find(name);
    if (it == keys_.end()) it = keys_.emplace(std::string(name), KeyState{}).first;
    KeyState& k = it->second;
    // Compared before pendingHeld is overwritten below, so repeating the same state is neither
    // reported nor marked as another press.
    if (listener_ && held != k.pendingHeld) listener_->KeyWritten(name, held);
    if (held && !k.pendingHeld) k.pressedSinceLatch = true;
    if (!held && k.pendingHeld) k.releasedSinceLatch = true;
    k.pendingHeld = held;
}

void Input::SetPointer(Vector2 position, bool held) {
    if (listener_ &&
        (position.x != pendingPointer_.x || position.y != pendingPointer_.y || held != pendingPointerHeld_))
        listener_->PointerWritten(position, held);
    pendingPointer_ = position;
    pendingPointerHeld_ = held;
}

void Input::ReleaseAll() {
    if (listener_) listener_->AllReleased();
    // Zeroed rather than erased: Latch copies only the names found here, so an erased axis would
    // keep its old value for readers.
    for (auto& [name, v] : pendingAxes_) v = 0.0f;
    for (auto& [name, k] : keys_) {
        if (k.pendingHeld) k.releasedSinceLatch = true;
        k.pendingHeld = false;
    }
    pendingPointerHeld_ = false;
}

float Input::GetAxis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

bool Input::GetKey(std::string_view name) const {
    auto it = keys_.find(name);
    return it != keys_.end() && it->second.held;
}

bool Input::GetKeyDown(std::string_view name) const {
    auto it = keys_.find(name);
    return it != keys_.end() && it->second.down;
}

bool Input::GetKeyUp(std::string_view name) const {
    auto it = keys_.find(name);
    return it != keys_.end() && it->second.up;
}

void Input::Latch() {
    for (auto& [name, v] : pendingAxes_) axes_[name] = v;
    for (auto& [name, k] : keys_) {
        // A press and release between two frames still reads as one frame down, then up.
        k.down = k.pressedSinceLatch;
        // Released and pressed again between two latches, a key ends up held: it reads down once
        // more, without an up.
        k.up = k.releasedSinceLatch && !k.pendingHeld;
        k.held = k.pendingHeld || k.pressedSinceLatch;
        if (k.pressedSinceLatch && !k.pendingHeld) {
            // Released again before the latch: report up next frame.
            k.releasedSinceLatch = true;
            // Must be cleared: left set, every later latch would take this branch again and the up
            // would never be reported. With it cleared, the next latch gives up alone, unless the
            // key is pressed again.
            k.pressedSinceLatch = false;
            k.up = false;
            continue;
        }
        k.pressedSinceLatch = false;
        k.releasedSinceLatch = false;
    }
    pointer_ = pendingPointer_;
    pointerHeld_ = pendingPointerHeld_;
}

}  // namespace engine
