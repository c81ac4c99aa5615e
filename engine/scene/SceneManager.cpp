/*
 * Holds at most one pending scene load and moves it forward at the end of each frame. A load
 * request only records the name; EndOfFrame then builds the scene, all at once or one step per
 * frame, and hands it to the world when it is complete and allowed to activate. A newer valid
 * request discards the pending one.
 */
#include "engine/scene/SceneManager.h"

#include "engine/loop/World.h"

namespace engine {

std::vector<std::string> SceneManager::names() const {
    std::vector<std::string> out;
    for (auto& [n, b] : builders_) out.push_back(n);
    return out;
}

const std::string& SceneManager::activeSceneName() const { return world_.scene_->name(); }

void SceneManager::DiscardPending() {
    // A replaced load's AsyncOperation keeps isDone false, even if a caller still holds it.
    if (pending_ && pending_->scene) world_.DiscardScene(std::move(pending_->scene));
    pending_.reset();
}

bool SceneManager::LoadScene(const std::string& name) {
    // An unknown name returns before the discard, so a load already pending carries on.
    if (!Has(name)) return false;
    DiscardPending();
    pending_ = std::make_unique<Pending>();
    pending_->name = name;
    // EndOfFrame writes progress without a null check, so a synchronous load needs an operation
    // too.
    pending_->op = std::make_shared<AsyncOperation>();
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    if (!Has(name)) return nullptr;
    DiscardPending();
    pending_ = std::make_unique<Pending>();
    pending_->name = name;
    pending_->async = true;
    pending_->op = std::make_shared<AsyncOperation>();
    return pending_->op;
}

void SceneManager::Advance(Pending& p) {
    if (!p.started) {
        p.started = true;
        p.scene = std::make_unique<Scene>(&world_, p.name);
        p.scene->building_ = true;
        builders_[p.name](*p.scene);
        if (p.async) return;  // steps run on the following frames
    }
    Scene& s = *p.scene;
    do {
        // Checked inside the loop because there may be no steps, or a finished build may be
        // waiting for permission to activate.
        if (s.buildStepsDone_ < s.buildSteps_.size()) {
            // Copied out because a step may add more steps and reallocate the vector while it
            // runs.
            auto step = s.buildSteps_[s.buildStepsDone_++];
            step(s);
        }
    } while (!p.async && s.buildStepsDone_ < s.buildSteps_.size());
}

void SceneManager::EndOfFrame() {
    if (!pending_) return;
    Pending& p = *pending_;
    Advance(p);
    Scene& s = *p.scene;
    // The builder call counts as one unit. With three steps, an async load reports 0.225, 0.45,
    // 0.675 and 0.9 over four frames; steps added later raise the total.
    size_t total = s.buildSteps_.size() + 1;
    size_t done = s.buildStepsDone_ + 1;
    // Progress stops at 0.9 until the scene is allowed to activate, so a loading screen can tell
    // "built" from "shown".
    p.op->progress = 0.9f * static_cast<float>(done) / static_cast<float>(total);
    if (done < total || !p.op->allowSceneActivation) return;
    // Emptying pending_ first lets a load requested during activation stay queued without
    // destroying this one.
    std::unique_ptr<Pending> finished = std::move(pending_);
    world_.ActivateScene(std::move(finished->scene));
    finished->op->progress = 1.0f;
    finished->op->isDone = true;
}

}  // namespace engine
