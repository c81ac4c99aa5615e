#pragma once
#include "engine/scene/Component.h"

// On the drop marker: delivery is accepted on foot or riding, so either coming in shows the finish
// button and either leaving hides it.
class Finalizar : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
