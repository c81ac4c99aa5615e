#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
}

// One exhaust of a motorcycle's catalogue. Only what the engine sound reads is here so far; the
// parts state adds the name, the bought flag and the price when it is built.
struct Canos {
    engine::Ref<engine::Object> canoObject;  // the exhaust on the model; shown means worn
    std::shared_ptr<engine::AudioClip> IdleRPM;    // idle loop
    std::shared_ptr<engine::AudioClip> highRPM;    // high-rpm loop
    std::shared_ptr<engine::AudioClip> corteGiro;  // rev-limiter loop
};
