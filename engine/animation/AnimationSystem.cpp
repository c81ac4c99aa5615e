/*
 * Drives the frame steps of the listed animators, one finishing before the next begins. Component
 * hooks run between those steps and may destroy, disable or unlist an animator, so the pass checks
 * again after each round of hooks whether the current one may go on. An animator that joins during
 * the pass waits for the next one.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/loop/World.h"

namespace engine {

void AnimationSystem::Add(Animator* a) {
    if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) animators_.push_back(a);
}

void AnimationSystem::Remove(Animator* a) { std::erase(animators_, a); }

void AnimationSystem::AnimationPass(float dt) {
    // A copy: hooks may create or destroy animators.
    const std::vector<Animator*> running = animators_;
    // The list is searched before the pointer is used, so one that Remove has dropped is not
    // dereferenced.
    auto alive = [this](Animator* a) {
        return std::find(animators_.begin(), animators_.end(), a) != animators_.end() && !a->destroyed() &&
               a->isActiveAndEnabled();
    };
    // Works on a copy as well, since a hook may change the object's components.
    auto eachComponent = [](Animator* a, auto&& fn) {
        std::vector<Component*> cs;
        for (auto& c : a->gameObject().components()) cs.push_back(c.get());
        for (Component* c : cs) {
            if (c != a && !c->destroyed() && c->isActiveAndEnabled()) fn(c);
        }
    };
    for (Animator* a : running) {
        if (!alive(a)) continue;
        a->Advance(dt);
        a->BeginMovePass();
        eachComponent(a, [](Component* c) { c->OnAnimatorMove(); });
        if (!alive(a)) continue;
        a->ApplyRootMotionIfUnhandled();
        a->PoseBones();
        a->BeginIKPass();
        const auto& controller = a->controller();
        const int layers = controller ? static_cast<int>(controller->layers.size()) : 0;
        for (int layer = 0; layer < layers; ++layer) {
            if (!controller->layers[static_cast<size_t>(layer)].ikPass) continue;
            eachComponent(a, [layer](Component* c) { c->OnAnimatorIK(layer); });
            if (!alive(a)) break;
        }
        if (alive(a)) a->SolveIK();
    }
}

}  // namespace engine
