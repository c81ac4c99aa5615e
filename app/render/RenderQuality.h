#pragma once
#include <algorithm>

namespace quirandel::app {

// What each graphics quality level of the settings (0 "Baixa", 1 "Media", 2 "Alta") turns on.
struct RenderQuality {
    float drawDistance = 1500;  // metres; fog closes in just before it
    int shadowMapSize = 0;      // texels a side of the sun's shadow map; 0 draws no shadows
    float shadowReach = 0;      // metres round the rider the shadow map covers
    float largestCaster = 0;    // metres across: bigger things (whole blocks of buildings) cast none
    bool textures = true;       // the surfaces' procedural pictures
    bool clouds = true;

    static RenderQuality ForLevel(int level) {
        switch (std::clamp(level, 0, 2)) {
            case 0: return {300.0f, 0, 0.0f, 0.0f, false, false};
            case 1: return {450.0f, 512, 20.0f, 15.0f, true, true};
            default: return {550.0f, 1024, 30.0f, 1e9f, true, true};
        }
    }
};

}  // namespace quirandel::app
