#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

// A moto-taxi passenger's figure: standing while he waits, sitting (shorter, down on the seat) while
// his animator's "subir" says he rides on the pillion.
class PassengerPose : public engine::Component {
public:
    engine::Ref<engine::Transform> figure;  // the passenger's model under his object
    engine::Vector3 seatedPosition;         // the figure's local placement and size when seated
    engine::Vector3 seatedScale{1, 1, 1};

    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Animator> animator_;
    engine::Vector3 standingPosition_;
    engine::Vector3 standingScale_{1, 1, 1};
    bool seated_ = false;
};
