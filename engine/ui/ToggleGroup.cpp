/*
 * Tracks toggles that register themselves through Toggle::SetGroup, and switches them through
 * Toggle::Set.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn(); });
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    // Listeners run by Set may move toggles between groups and so edit `toggles_`; looping over a
    // copy keeps the iterators valid.
    std::vector<Toggle*> copy = toggles_;
    for (Toggle* t : copy) t->Set(false, notify);
}

void ToggleGroup::Register(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) { std::erase(toggles_, t); }

void ToggleGroup::TurnOthersOff(Toggle* on, bool notify) {
    std::vector<Toggle*> copy = toggles_;
    for (Toggle* t : copy) {
        // Set(false) does not call TurnOthersOff, so this cannot recurse back through the group.
        if (t != on) t->Set(false, notify);
    }
}

void ToggleGroup::OnDestroy() {
    std::vector<Toggle*> copy = toggles_;
    // Toggles that outlive the group would otherwise call Unregister on it later.
    for (Toggle* t : copy) t->group_ = nullptr;
    toggles_.clear();
}

}  // namespace engine
