#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/Mat4.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class Mesh;
}

namespace quirandel::app {

// Everything one frame draws, gathered from the engine state without touching OpenGL.
struct DrawList {
    struct Item {
        std::shared_ptr<engine::Mesh> mesh;
        Mat4 model;
        engine::Color color;
        engine::Color emission;                // black when the material does not emit
        const std::string* texture = nullptr;  // the material's picture name, or null
        bool castShadows = true;
    };
    struct Light {
        int type = 1;  // 0 directional, 1 point, 2 spot
        engine::Vector3 position;
        engine::Vector3 direction;
        engine::Color color;  // already times intensity
        float range = 10;
        float spotCos = 0;  // cosine of half the cone
    };
    struct Vertex {
        engine::Vector3 position;
        engine::Color color;
    };

    Mat4 view;
    Mat4 projection;
    engine::Vector3 eye;
    engine::Color ambient;
    engine::Color skyTop, skyHorizon, skyBottom;
    bool fog = false;
    engine::Color fogColor;
    float fogStart = 0, fogEnd = 0;
    int quality = 2;  // the graphics quality level, 0 to 2

    std::vector<Item> items;
    std::vector<Light> lights;
    // Line strips and particles, as camera-facing triangles in world space.
    std::vector<Vertex> triangles;
};

}  // namespace quirandel::app
