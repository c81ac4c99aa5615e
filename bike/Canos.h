#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
}

// One exhaust of a motorcycle's catalogue.
struct Canos {
    std::string nomedoCano;                        // display name and key
    engine::Ref<engine::Object> canoObject;        // the exhaust on the model; shown means worn
    std::shared_ptr<engine::AudioClip> IdleRPM;    // idle loop
    std::shared_ptr<engine::AudioClip> highRPM;    // high-rpm loop
    std::shared_ptr<engine::AudioClip> corteGiro;  // rev-limiter loop
    bool comprado = false;                         // bought for this motorcycle
    float valor = 0.0f;                            // price
};
