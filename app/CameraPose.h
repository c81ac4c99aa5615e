#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace quirandel::app {

// Where the picture is taken from.
struct CameraPose {
    engine::Vector3 position{0, 2, -8};
    engine::Quaternion rotation = engine::Quaternion::identity();
    float fieldOfView = 60;
    float nearClip = 0.1f;
    float farClip = 1500;
};

}  // namespace quirandel::app
