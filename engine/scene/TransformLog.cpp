/*
 * Each written transform keeps its own index in the list, so repeated writes add no second entry
 * and Forget finds it without a search.
 */
#include "engine/scene/TransformLog.h"

#include <algorithm>

#include "engine/scene/Transform.h"

namespace engine {

uint64_t TransformLog::Record(Transform& t) {
    if (t.logSlot_ < 0) {
        t.logSlot_ = static_cast<int64_t>(written_.size());
        written_.push_back(&t);
    }
    return ++clock_;
}

void TransformLog::Forget(Transform& t) {
    if (t.logSlot_ < 0) return;
    // Blanked, not erased: erasing would shift the slots that other transforms hold.
    written_[static_cast<size_t>(t.logSlot_)] = nullptr;
    t.logSlot_ = -1;
}

std::vector<Transform*> TransformLog::Topmost() const {
    std::vector<Transform*> out;
    for (Transform* t : written_) {
        if (!t) continue;
        bool under = false;
        for (const Transform* p = t->parent(); p && !under; p = p->parent()) under = p->logSlot_ >= 0;
        if (!under) out.push_back(t);
    }
    return out;
}

std::vector<Transform*> TransformLog::Drain() {
    // Must come before the slots are reset, as Topmost tells written ancestors by them.
    std::vector<Transform*> out = Topmost();
    for (Transform* t : written_) {
        if (t) t->logSlot_ = -1;
    }
    written_.clear();
    return out;
}

}  // namespace engine
