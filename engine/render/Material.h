#pragma once
#include <memory>
#include <string>

#include "engine/math/Color.h"

namespace engine {

// Surface of a renderer. Materials are shared between renderers through shared_ptr; a renderer
// that needs its own copy asks MeshRenderer::material().
class Material {
public:
    std::string name;
    Color color = Color::white();
    bool emissionEnabled = false;
    Color emissionColor = Color::black();
    std::string mainTexture;  // name of the picture; empty for none
    float metallic = 0.0f;
    float smoothness = 0.5f;

    static std::shared_ptr<Material> Create(std::string name, Color color = Color::white()) {
        auto m = std::make_shared<Material>();
        m->name = std::move(name);
        m->color = color;
        return m;
    }
};

}  // namespace engine
