/*
 * Keeps ambient light, sky and fog values as plain public fields with defaults; writes are neither
 * clamped nor announced.
 */
#pragma once
#include "engine/loop/WorldSystem.h"
#include "engine/math/Color.h"

namespace engine {

// The world's light and sky: world.System<RenderSettings>().
class RenderSettings : public WorldSystem {
public:
    explicit RenderSettings(World&) {}

    float ambientIntensity = 1.0f;
    Color ambientColor{0.5f, 0.5f, 0.5f, 1.0f};
    Color skyTopColor{0.35f, 0.55f, 0.9f, 1.0f};
    Color skyHorizonColor{0.75f, 0.85f, 0.95f, 1.0f};
    Color skyBottomColor{0.4f, 0.4f, 0.4f, 1.0f};
    float skyExposure = 1.0f;
    bool fog = false;
    Color fogColor{0.7f, 0.75f, 0.8f, 1.0f};
    // Nothing here keeps fogStart below fogEnd; the defaults leave 500 units between them.
    float fogStart = 100.0f;
    float fogEnd = 600.0f;
};

}  // namespace engine
