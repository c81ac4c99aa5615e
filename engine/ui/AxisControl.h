#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/InputWidgetOrder.h"

namespace engine {

// An on-screen control that drives a named input axis: `pressedValue` while its widget is held,
// 0 once released. It writes only on press and release, so a keyboard or controller mapped to the
// same axis is not overwritten while the widget is idle.
class AxisControl : public engine::Component {
public:
    std::string axis;
    float pressedValue = 1.0f;

    void Awake() override;
    int UpdateOrder() const override { return kInputWidgetOrder; }
};

}  // namespace engine
