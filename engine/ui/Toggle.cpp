/*
 * Value changes meet in Set, which updates `isOn_` first, then has the group turn the others off,
 * so their off events come before this toggle's on event.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::SetIsOn(bool on) { Set(on, true); }

void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Click() {
    if (!IsInteractable()) return;
    // Only clicks are held back here; SetIsOn(false) can still leave the group with none on.
    if (isOn_ && group_ && !group_->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    if (on && group_) group_->TurnOthersOff(this, notify);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (group == group_) return;
    if (group_) group_->Unregister(this);
    group_ = group;
    if (group_) {
        group_->Register(this);
        // A toggle that joins while on wins over the one already on.
        if (isOn_) group_->TurnOthersOff(this, true);
    }
}

void Toggle::OnDestroy() { SetGroup(nullptr); }

}  // namespace engine
