#pragma once
#include <vector>

#include "engine/loop/WorldSystem.h"

namespace engine {

class Animator;
class World;

// Runs the animators once per frame (the world's animation pass): advance, root motion
// (OnAnimatorMove), inverse kinematics (OnAnimatorIK per layer), then the bone pose. Animators
// join when created and leave when destroyed.
class AnimationSystem : public WorldSystem {
public:
    explicit AnimationSystem(World& world) : world_(world) {}

    void AnimationPass(float dt) override;
    void Add(Animator* a);
    void Remove(Animator* a);
    const std::vector<Animator*>& animators() const { return animators_; }

private:
    World& world_;
    std::vector<Animator*> animators_;
};

}  // namespace engine
