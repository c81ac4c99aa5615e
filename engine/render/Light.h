#pragma once
#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

// A light at the object's transform; it shines along the transform's forward direction (directional
// and spot). The component's enabled flag switches it.
class Light : public Component {
public:
    enum class Type { Directional, Point, Spot };

    Type type = Type::Point;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;  // full cone angle in degrees
    bool shadows = false;
    // A projected pattern (headlight beam) instead of a plain cone; `cookie` names the pattern.
    bool useCookie = false;
    std::string cookie;
};

}  // namespace engine
