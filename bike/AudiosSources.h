#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Ref.h"

// The motorcycle's sound emitters and its one-shot clips.
struct AudiosSources {
    engine::Ref<engine::AudioSource> UniversalSound;      // idle loop, plus the start and gear one-shots
    engine::Ref<engine::AudioSource> highRPMAudio;        // high-rpm loop
    engine::Ref<engine::AudioSource> corteRPMAudio;       // rev-limiter loop
    engine::Ref<engine::AudioSource> skidSound;           // tyre skid, shared by both wheels
    std::shared_ptr<engine::AudioClip> gearingSound;      // gear-change click
    std::shared_ptr<engine::AudioClip> engineStartSound;  // engine start
};
