#include "engine/render/Camera.h"

#include "engine/loop/World.h"

namespace engine {

Camera* Camera::Current(const World& world) {
    Camera* best = nullptr;
    for (Component* c : world.components()) {
        if (!c || c->destroyed() || !c->isActiveAndEnabled()) continue;
        auto* cam = dynamic_cast<Camera*>(c);
        if (cam && (!best || cam->depth > best->depth)) best = cam;
    }
    return best;
}

Camera* Camera::Main(const World& world) {
    for (Component* c : world.components()) {
        if (!c || c->destroyed() || !c->isActiveAndEnabled()) continue;
        auto* cam = dynamic_cast<Camera*>(c);
        if (cam && cam->gameObject().CompareTag("MainCamera")) return cam;
    }
    return nullptr;
}

}  // namespace engine
