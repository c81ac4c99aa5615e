#pragma once
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

// Draws `mesh` with the object's transform. The component's enabled flag shows or hides it.
class MeshRenderer : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    bool castShadows = true;

    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    // Changes the material for every renderer that shares it.
    void SetSharedMaterial(std::shared_ptr<Material> m) {
        material_ = std::move(m);
        ownsCopy_ = false;
    }
    // This renderer's own material: the shared one is copied on first use, so changing it touches
    // only this renderer.
    Material& material();

private:
    std::shared_ptr<Material> material_;
    bool ownsCopy_ = false;
};

}  // namespace engine
