#pragma once
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Raises onValueChanged when the value changes; turning on turns the others of the group off.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    // A click from the front end: flips the value (a group without allowSwitchOff keeps it on).
    void Click();

    ToggleGroup* group() const { return group_; }
    void SetGroup(ToggleGroup* group);

    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    bool isOn_ = false;
    ToggleGroup* group_ = nullptr;
};

}  // namespace engine
