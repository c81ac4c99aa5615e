#pragma once
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

class World;

// A view from the object's transform along its forward direction. The front end draws with the
// active, enabled camera of highest depth (Current).
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};

    // The camera the front end draws with, or nullptr; ties go to the one created first.
    static Camera* Current(const World& world);
    // The first active, enabled camera whose object is tagged "MainCamera", or nullptr.
    static Camera* Main(const World& world);
};

}  // namespace engine
