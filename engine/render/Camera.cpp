/*
 * Picks a camera by scanning the world's list afresh on each call, so a change of depth, tag or
 * enabled state counts at once.
 */
#include "engine/render/Camera.h"

#include "engine/loop/World.h"

namespace engine {

Camera* Camera::Current(const World& world) {
    Camera* best = nullptr;
    for (Camera* cam : world.ComponentsOfType<Camera>()) {
        if (cam->destroyed() || !cam->isActiveAndEnabled()) continue;
        // Strictly greater: on equal depth the camera found earlier stays.
        if (!best || cam->depth > best->depth) best = cam;
    }
    return best;
}

Camera* Camera::Main(const World& world) {
    for (Camera* cam : world.ComponentsOfType<Camera>()) {
        if (cam->destroyed() || !cam->isActiveAndEnabled()) continue;
        if (cam->gameObject().CompareTag("MainCamera")) return cam;
    }
    return nullptr;
}

}  // namespace engine
