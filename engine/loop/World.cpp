#include "engine/loop/World.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <unordered_set>

#include "engine/scene/Ref.h"

namespace engine {

World::World() : scene_(std::make_unique<Scene>(this, "Empty")) {}

World::~World() {
    tearingDown_ = true;
    // Scene first (its components may still use systems), then the systems.
    std::vector<Component*> all;
    for (Component* c : components_) {
        if (c && !c->destroyed_) all.push_back(c);
    }
    for (Component* c : all) TearDown(c);
    ForgetDestroyed();
    components_.clear();
    pendingStarts_.clear();
    scene_.reset();
    systemOrder_.clear();
    systems_.clear();
}

void World::Frame(float dt) {
    // The order of one frame, the only place it is decided:
    //  1. Input written since the last frame is latched; every reader this frame sees the same state.
    //  2. Clocks: dt (times the time scale) is added to the fixed-step accumulator.
    //  3. Fixed steps: every whole 0.02 s step in the accumulator runs, at most 8 per frame; beyond
    //     that the time is dropped, so a slow frame slows the game instead of spiralling. Each step:
    //     start hooks still pending, the components' FixedUpdate, then each system's FixedStep
    //     (physics: wheel colliders, one physics substep, then trigger enter, stay and exit,
    //     buffered during the substep and dispatched after it).
    //  4. Start hooks of components created since, then every component's Update.
    //  5. Scheduler pass: due delayed calls, repeating calls and routines, in due order; work added
    //     during the pass waits for the next frame.
    //  6. Animation pass of the systems: root motion, then inverse kinematics.
    //  7. Every component's LateUpdate (the floating origin runs here, after everything else).
    //  8. Deferred destroys; then, if a scene load has completed, the scene switch.
    // Within each pass components run by their UpdateOrder() (equal orders in creation order), and
    // systems by theirs. The game's whole order, per frame and per physics step, is the list of
    // named places in game/UpdateOrder.h.
    input.Latch();

    if (!(dt >= 0.0f) || !std::isfinite(dt)) dt = 0.0f;
    time.unscaledDeltaTime_ = dt;
    time.unscaledTime_ += dt;
    double scaled = static_cast<double>(dt) * time.timeScale_;
    time.accumulator_ += scaled;
    const double step = time.fixedDeltaTime_;
    time.fixedStepsThisFrame_ = 0;
    while (time.accumulator_ + 1e-7 >= step && time.fixedStepsThisFrame_ < Time::kMaxStepsPerFrame) {
        time.accumulator_ -= step;
        time.fixedTime_ += step;
        ++time.fixedStepsThisFrame_;
        FixedStep();
    }
    if (time.accumulator_ + 1e-7 >= step) {
        double dropped = std::floor((time.accumulator_ + 1e-7) / step) * step;
        time.accumulator_ -= dropped;
        scaled -= dropped;
    }
    if (time.accumulator_ < 0) time.accumulator_ = 0;
    time.deltaTime_ = static_cast<float>(scaled);
    time.time_ += scaled;
    ++time.frameCount_;

    RunPendingStarts();
    RunPass(kUpdatePass, &Component::Update);

    scheduler.RunDue();

    const float dtScaled = time.deltaTime_;
    ForEachSystem([dtScaled](WorldSystem* s) { s->AnimationPass(dtScaled); });

    RunPass(kLateUpdatePass, &Component::LateUpdate);

    ProcessDestroys();
    scenes.EndOfFrame();
}

void World::FixedStep() {
    time.inFixedStep_ = true;
    RunPendingStarts();
    RunPass(kFixedUpdatePass, &Component::FixedUpdate);
    const float step = time.fixedDeltaTime_;
    ForEachSystem([step](WorldSystem* s) { s->FixedStep(step); });
    time.inFixedStep_ = false;
}

void World::RunPass(Pass pass, void (Component::*hook)()) {
    RefreshPass(pass);
    PassList& p = passes_[pass];
    const uint8_t bit = static_cast<uint8_t>(1u << pass);
    // The list only changes in RefreshPass: components joining during the pass wait for the next,
    // those leaving are skipped by their flag.
    for (size_t i = 0; i < p.list.size(); ++i) {
        Component* c = p.list[i];
        if (!(c->listed_ & bit) || c->destroyed_ || !c->enabled_ || !c->object_->activeInHierarchy())
            continue;
        (c->*hook)();
        if (c->skips_ & bit) {  // the hook is not overridden: never call it again
            c->listed_ &= static_cast<uint8_t>(~bit);
            p.dirty = true;
        }
    }
}

void World::RefreshPass(Pass pass) {
    PassList& p = passes_[pass];
    if (!p.dirty) return;
    p.dirty = false;
    const uint8_t bit = static_cast<uint8_t>(1u << pass);
    auto before = [](const Component* a, const Component* b) {
        return a->order_ != b->order_ ? a->order_ < b->order_ : a->seq_ < b->seq_;
    };
    std::erase_if(p.list, [bit](Component* c) { return !(c->listed_ & bit); });
    std::erase_if(p.joining, [bit](Component* c) { return !(c->listed_ & bit); });
    std::sort(p.joining.begin(), p.joining.end(), before);
    const size_t mid = p.list.size();
    p.list.insert(p.list.end(), p.joining.begin(), p.joining.end());
    p.joining.clear();
    std::inplace_merge(p.list.begin(), p.list.begin() + static_cast<std::ptrdiff_t>(mid), p.list.end(),
                       before);
    // One that left and came back before this refresh is in both halves.
    p.list.erase(std::unique(p.list.begin(), p.list.end()), p.list.end());
}

void World::JoinPasses(Component* c) {
    if (!c->started_ || !c->enabledHooked_ || c->destroyed_) return;
    for (int i = 0; i < kPassCount; ++i) {
        const uint8_t bit = static_cast<uint8_t>(1u << i);
        if ((c->skips_ & bit) || (c->listed_ & bit)) continue;
        c->listed_ |= bit;
        passes_[i].joining.push_back(c);
        passes_[i].dirty = true;
    }
}

void World::LeavePasses(Component* c) {
    for (int i = 0; i < kPassCount; ++i) {
        const uint8_t bit = static_cast<uint8_t>(1u << i);
        if (!(c->listed_ & bit)) continue;
        c->listed_ &= static_cast<uint8_t>(~bit);
        passes_[i].dirty = true;
    }
}

void World::ForgetDestroyed() {
    auto gone = [](Component* c) { return c->destroyed_; };
    std::erase_if(components_, gone);
    std::erase_if(pendingStarts_, gone);
    std::erase_if(deferredAwakes_, gone);
    for (PassList& p : passes_) {
        std::erase_if(p.list, gone);
        std::erase_if(p.joining, gone);
    }
    for (TypedComponents& t : typeLists_) std::erase_if(t.items, gone);
}

void World::AddSystem(WorldSystem* s) {
    auto at =
        std::upper_bound(systemOrder_.begin(), systemOrder_.end(), s,
                         [](WorldSystem* a, WorldSystem* b) { return a->UpdateOrder() < b->UpdateOrder(); });
    systemOrder_.insert(at, s);
}

void World::ForEachSystem(const std::function<void(WorldSystem*)>& fn) {
    // A service created during the pass (its first user spawned there) still runs in it, after
    // those that were there before.
    std::vector<WorldSystem*> ran;
    size_t seen = 0;
    while (seen < systemOrder_.size()) {
        const std::vector<WorldSystem*> now = systemOrder_;
        seen = now.size();
        for (WorldSystem* s : now) {
            if (std::find(ran.begin(), ran.end(), s) != ran.end()) continue;
            ran.push_back(s);
            fn(s);
        }
    }
}

const std::vector<Component*>& World::TypeList(std::type_index type, bool (*matches)(Component*)) const {
    for (const TypedComponents& t : typeLists_) {
        if (t.type == type) return t.items;
    }
    TypedComponents list{type, matches, {}};
    for (Component* c : components_) {
        if (c && !c->destroyed_ && matches(c)) list.items.push_back(c);
    }
    typeLists_.push_back(std::move(list));
    return typeLists_.back().items;
}

void World::RunPendingStarts() {
    // Start hooks may create components with start hooks of their own: loop until none is left.
    // A component disabled or hidden before its start leaves the queue; enabling or showing it
    // queues it again, so nothing waits here to be rescanned every step.
    while (!pendingStarts_.empty()) {
        std::vector<Component*> batch;
        batch.swap(pendingStarts_);
        for (Component* c : batch) {
            c->startQueued_ = false;
            if (c->destroyed_ || c->started_) continue;
            if (!c->enabled_ || !c->object_->activeInHierarchy()) continue;
            c->started_ = true;
            c->Start();
            JoinPasses(c);
        }
    }
}

void World::QueueStart(Component* c) {
    if (c->started_ || c->startQueued_ || c->destroyed_) return;
    c->startQueued_ = true;
    pendingStarts_.push_back(c);
}

void World::RegisterComponent(Component* c) {
    components_.push_back(c);
    c->seq_ = nextSeq_++;
    c->order_ = c->UpdateOrder();
    for (TypedComponents& t : typeLists_) {
        if (t.matches(c)) t.items.push_back(c);
    }
    Object& o = *c->object_;
    if (o.scene_->building_) return;
    if (deferDepth_ > 0) {
        deferredAwakes_.push_back(c);
        return;
    }
    if (o.activeInHierarchy()) AwakeComponent(c);
}

void World::EndDeferredAwake() {
    if (deferDepth_ == 0 || --deferDepth_ > 0) return;
    std::vector<Component*> batch;
    batch.swap(deferredAwakes_);
    for (Component* c : batch) {
        if (!c->destroyed_ && c->object_->activeInHierarchy()) AwakeComponent(c);
    }
}

void World::AwakeComponent(Component* c) {
    if (c->awoken_ || c->destroyed_) return;
    c->awoken_ = true;
    c->PublishInstance();
    c->Awake();
    if (!c->destroyed_ && c->enabled_ && c->object_->activeInHierarchy()) EnableComponent(c);
}

void World::EnableComponent(Component* c) {
    if (c->enabledHooked_ || c->destroyed_) return;
    c->enabledHooked_ = true;
    c->OnEnable();
    // Owed until it has run: a component first enabled after its creation starts then.
    QueueStart(c);
    JoinPasses(c);
}

void World::DisableComponent(Component* c) {
    if (!c->enabledHooked_) return;
    c->enabledHooked_ = false;
    LeavePasses(c);
    c->OnDisable();
}

void World::TearDown(Component* c) {
    if (c->destroyed_) return;
    DisableComponent(c);
    if (c->awoken_) c->OnDestroy();
    c->UnpublishInstance();
    c->destroyed_ = true;
    c->life_.reset();
}

void World::Destroy(Object* obj, float delay) {
    if (!obj || obj->destroyed_) return;
    if (delay > 0.0f) {
        Ref<Object> ref(obj);
        scheduler.Invoke(
            life_,
            [this, ref] {
                if (Object* o = ref.get()) Destroy(o);
            },
            delay);
        return;
    }
    obj->destroyed_ = true;
    obj->scene_->NoteChange();
    pendingObjectDestroys_.push_back(obj);
}

void World::Destroy(Component* c) {
    if (!c || c->destroyed_) return;
    pendingComponentDestroys_.push_back(c);
}

void World::DontDestroyOnLoad(Object* obj) {
    if (!obj) return;
    obj->transform().root().gameObject().persistent_ = true;
}

namespace {
void CollectPostOrder(Object* o, std::vector<Object*>& out, std::unordered_set<Object*>& seen) {
    if (!seen.insert(o).second) return;
    for (Transform* c : o->transform().children()) CollectPostOrder(&c->gameObject(), out, seen);
    out.push_back(o);
}
}  // namespace

void World::ProcessDestroys() {
    // OnDestroy hooks may destroy more: repeat until nothing is pending.
    while (!pendingObjectDestroys_.empty() || !pendingComponentDestroys_.empty()) {
        std::vector<Component*> comps;
        comps.swap(pendingComponentDestroys_);
        std::vector<Object*> roots;
        roots.swap(pendingObjectDestroys_);

        std::vector<Object*> doomed;  // children before parents
        std::unordered_set<Object*> seen;
        for (Object* o : roots) CollectPostOrder(o, doomed, seen);
        for (Object* o : doomed) {
            o->destroyed_ = true;
            o->scene_->NoteChange();
        }
        // Hooks parent-first, as they were created.
        for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
            for (auto& c : (*it)->components_) TearDown(c.get());
        }
        for (Component* c : comps) TearDown(c);
        ForgetDestroyed();

        for (Component* c : comps) {
            if (seen.count(c->object_)) continue;  // goes with its object
            auto& list = c->object_->components_;
            std::erase_if(list, [c](auto& p) { return p.get() == c; });
        }
        // Detach the topmost doomed objects, then free children first.
        for (Object* o : doomed) {
            Transform* p = o->transform().parent();
            if (p && !seen.count(&p->gameObject())) o->transform().DetachFromParent();
        }
        std::unordered_map<Object*, size_t> order;
        for (size_t i = 0; i < doomed.size(); ++i) order[doomed[i]] = i;
        std::vector<std::unique_ptr<Object>> freed;
        std::unordered_set<Scene*> scenesTouched;
        for (Object* o : doomed) scenesTouched.insert(o->scene_);
        for (Scene* sc : scenesTouched) {
            auto& list = sc->objects_;
            auto mid = std::stable_partition(list.begin(), list.end(),
                                             [&](auto& p) { return !order.count(p.get()); });
            std::move(mid, list.end(), std::back_inserter(freed));
            list.erase(mid, list.end());
        }
        std::sort(freed.begin(), freed.end(),
                  [&](auto& a, auto& b) { return order[a.get()] < order[b.get()]; });
        for (auto& f : freed) f.reset();  // children first
    }
}

Scene& World::BuildScene(const std::string& name, const std::function<void(Scene&)>& builder) {
    ProcessDestroys();
    auto next = std::make_unique<Scene>(this, name);
    next->building_ = true;
    if (builder) builder(*next);
    while (next->buildStepsDone_ < next->buildSteps_.size()) {
        auto stepFn = next->buildSteps_[next->buildStepsDone_++];
        stepFn(*next);
    }
    ActivateScene(std::move(next));
    return *scene_;
}

void World::ActivateScene(std::unique_ptr<Scene> next) {
    ProcessDestroys();
    if (scene_) {
        for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->SceneUnloading();
        // Persistent roots and their children move to the new scene, keeping their order.
        std::vector<Object*> keep;
        for (auto& o : scene_->objects_) {
            if (o->transform().root().gameObject().persistent_) keep.push_back(o.get());
        }
        for (Object* o : keep) next->Adopt(scene_->Release(o));
        // Everything else is torn down, hooks parent-first.
        for (auto& o : scene_->objects_) {
            o->destroyed_ = true;
            for (auto& c : o->components_) TearDown(c.get());
        }
        ForgetDestroyed();
        scene_.reset();
    }
    scene_ = std::move(next);
    scene_->building_ = false;
    AwakeSceneComponents(*scene_);
}

void World::DiscardScene(std::unique_ptr<Scene> s) {
    if (!s) return;
    for (auto& o : s->objects_) {
        o->destroyed_ = true;
        for (auto& c : o->components_) TearDown(c.get());
    }
    ForgetDestroyed();
}

void World::AwakeSceneComponents(Scene& s) {
    // Creation hooks of every object built, in creation order, before any start hook.
    BeginDeferredAwake();
    for (size_t i = 0; i < s.objects_.size(); ++i) {
        Object* o = s.objects_[i].get();
        if (o->destroyed_ || !o->activeInHierarchy()) continue;
        for (size_t j = 0; j < o->components_.size(); ++j) {
            Component* c = o->components_[j].get();
            AwakeComponent(c);
        }
    }
    EndDeferredAwake();
}

}  // namespace engine
