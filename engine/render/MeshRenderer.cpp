/*
 * Copies the shared material on the first request, or makes a default one if none is set, then
 * returns that copy until SetSharedMaterial() replaces it.
 */
#include "engine/render/MeshRenderer.h"

namespace engine {

Material& MeshRenderer::material() {
    if (!ownsCopy_) {
        material_ = material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
        ownsCopy_ = true;
    }
    return *material_;
}

}  // namespace engine
