#pragma once
#include "engine/scene/Component.h"

namespace engine {

// The ears: the front end places the listener at this object's transform.
class AudioListener : public Component {
public:
    // Master volume 0..1.
    float volume = 1.0f;
};

}  // namespace engine
