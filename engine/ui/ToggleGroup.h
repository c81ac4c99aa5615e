#pragma once
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class Toggle;

// Keeps at most one of its toggles on.
class ToggleGroup : public Component {
public:
    // Whether clicking the toggle that is on may turn the whole group off.
    bool allowSwitchOff = false;

    const std::vector<Toggle*>& toggles() const { return toggles_; }
    bool AnyTogglesOn() const;
    void SetAllTogglesOff(bool notify = true);

    void OnDestroy() override;

private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void TurnOthersOff(Toggle* on, bool notify);
    std::vector<Toggle*> toggles_;
};

}  // namespace engine
