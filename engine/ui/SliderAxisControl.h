#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/InputWidgetOrder.h"

namespace engine {

// An on-screen handlebar: a slider from -1 to 1 whose value drives a named input axis while it is
// dragged, and which springs back to the centre (and the axis to 0) when let go.
class SliderAxisControl : public engine::Component {
public:
    std::string axis;

    void Awake() override;
    int UpdateOrder() const override { return kInputWidgetOrder; }
};

}  // namespace engine
