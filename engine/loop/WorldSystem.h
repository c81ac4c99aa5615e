#pragma once

namespace engine {

class World;

// A runtime service that the frame loop calls at fixed points (physics, animation). Systems are
// created on first use through World::System<T>() and live as long as the world.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // Place among the services at each fixed point: lower first, equal places in creation order.
    // Read once, when the service is created.
    virtual int UpdateOrder() const { return 0; }
    // Inside each fixed step, after the components' physics-step hooks (wheels, substep, triggers).
    virtual void FixedStep(float dt) {}
    // Once per frame, after the routine pass: root motion, then inverse kinematics.
    virtual void AnimationPass(float dt) {}
    // A scene is about to be torn down (its objects are still alive).
    virtual void SceneUnloading() {}
};

}  // namespace engine
